#!/usr/bin/env python3
"""The peer workload's bar chart data (bars.dat) as a charvo document.

Items from the first column, three sets, their labels, the title and the
axis titles; values annotated (Both). Usage:
    bars_document.py BARS.DAT OUT.CVO [CHART-TYPE-LETTER]

It writes the save file by its store lines (the file format, which the
test builder's slot names cannot reach from Python): 135-138 annotation
modes, 170 the chart type, 370 the background, 401-406 the rooms, depth
and pie size, 443 on the values, 803 on the item names, 863 on the set
labels, 872 on the titles.
"""
import sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip() and not l.startswith('#')]
lines = {}
defaults = {}
for i in range(1, 121): lines[i] = '0'
for i in range(121, 135): lines[i] = '0'
for i in range(135, 139): lines[i] = '3'
lines[135] = '4'  # values inside and outside the bars
lines[139], lines[140] = 'N', 'S'
for i in range(141, 155): lines[i] = '1'
for i, v in zip(range(155, 170), 'Y10Y10Y10N10N10'): lines[i] = v
lines[170] = sys.argv[3] if len(sys.argv) > 3 else 'A'
for x in range(1, 61): lines[170 + x] = '%2d' % ((x - 1) % 15 + 1)
for x in range(61, 121): lines[170 + x] = ' 1'
for x in range(121, 200): lines[170 + x] = '15'
lines[370] = ' 0'
for i, v in zip(range(31, 37), ['45', '45', '60', '70', '60', '100']): lines[370 + i] = v
for k in range(1, 4):
    for i, r in enumerate(rows, 1):
        lines[442 + 60 * (k - 1) + i] = r[k]
for i, r in enumerate(rows, 1): lines[802 + i] = r[0]
for k, label in enumerate(['Set A', 'Set B', 'Set C', 'Label #4', 'Label #5', 'Label #6'], 1):
    lines[862 + k] = label
for i in (869, 870, 871): lines[i] = '0'
lines[872] = 'Monthly sales by region'
lines[875] = 'Month'
lines[876] = 'Units'
with open(sys.argv[2], 'wb') as f:
    for n in range(1, 886): f.write(lines.get(n, '').encode() + b'\r\n')
