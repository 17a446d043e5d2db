"""The key scripts of the behaviour corpus: each walks to one menu, form,
dialog or chart and leaves the program there (or quits), so the screen dump
at its end shows that place. START is the document named on the command
line: None starts on the Files menu, a name on the View menu."""

from documents import Document

BAR = "<Esc>"         # from either start: the menu bar
DATA = "<Esc><Esc>"   # the Data Screen


def folder_documents():
    """The documents every script's folder starts with."""
    docs = {}
    d = Document()
    for k in range(1, 4):
        for i in range(1, 9):
            d.set(9, 60 * (k - 1) + i, str((i * 13 + k * 7) % 50 + 5))
        d.set(9, 420 + k, ["North", "South", "East"][k - 1])
    for i in range(1, 9):
        d.set(9, 360 + i, "Month %d" % i)
    d.set(40, 1, "Sales by region")
    d.set(40, 4, "Month")
    d.set(40, 5, "Units")
    d.set(1, 135, "4")
    docs["DOC.CVO"] = d
    p = Document()
    p.set(1, 170, "I")
    for i, v in enumerate(["30", "20", "-10", "25", "15"], 1):
        p.set(9, i, v)
        p.set(9, 360 + i, ["Rent", "Food", "Loss", "Car", "Fun"][i - 1])
    p.set(40, 1, "Where it went")
    docs["PIE.CVO"] = p
    docs["OTHER.CVO"] = Document()
    docs["lower.cvo"] = Document()
    return docs


SCRIPTS = [
    # (name, start document, keys)
    ("start_empty", None, ""),
    ("start_doc", "DOC", ""),
    ("menu_bar", None, BAR),
    ("data_screen", "DOC", DATA),
    ("data_scroll", "DOC", DATA + "<Down><Down><Down><PgDn><PgDn><PgDn><PgDn><Up>"),
    ("data_scroll_back", "DOC", DATA + "<PgDn><PgUp><Up><Down>"),
    ("help_data_screen", "DOC", DATA + "<F1>"),
    ("help_menu_bar", None, BAR + "<F1>"),
    ("help_pull_down", None, BAR + "d<F1>"),
    ("help_sub_menu", None, BAR + "dv<F1>"),
    ("help_input_area", None, BAR + "tft<F1>"),
    ("help_form", "DOC", BAR + "dv1<F1>"),
    ("menu_chart_type", "DOC", BAR + "c"),
    ("menu_data", None, BAR + "d"),
    ("menu_titles", None, BAR + "t"),
    ("menu_notes", None, BAR + "n"),
    ("menu_enhancements", None, BAR + "e"),
    ("menu_view", None, BAR + "v"),
    ("menu_files", None, BAR + "f"),
    ("menu_quit", None, BAR + "q"),
    ("menu_walk_right", None, BAR + "c<Right><Right><Right><Right><Right>"),
    ("menu_walk_ends", None, BAR + "d<Left><Left><Home><End><C-Left>"),
    ("menu_unknown_letters", None, BAR + "xyz"),
    ("choose_type", "DOC", BAR + "cc"),
    ("pie_enhancements", "DOC", BAR + "ci" + BAR + "e"),
    ("values_form", "DOC", BAR + "dv1"),
    ("values_typed", "DOC", BAR + "dv112<Enter>34<Enter>-5<Enter><Down><Up><Esc>"),
    ("values_scrolled", "DOC", BAR + "dv1" + "<Down>" * 20),
    ("set_label", "DOC", BAR + "dv2LSouthwest<Enter>"),
    ("item_colours", "DOC", BAR + "dvc3<Enter>12<Enter>"),
    ("item_patterns", "DOC", BAR + "dvp"),
    ("names_text", "DOC", BAR + "dntNorth<Enter>East<Enter>"),
    ("names_styles", "DOC", BAR + "dnc4<Enter><Esc>f2<Enter><Esc>s3<Enter>"),
    ("title_text", None, BAR + "tftQuarterly report<Enter>"),
    ("title_colour_refused", None, BAR + "tsc99<Enter>"),
    ("title_colour_refused_back", None, BAR + "tsc99<Enter><Esc>"),
    ("title_font_size", None, BAR + "txf3<Enter>s2<Enter>"),
    ("note_text", None, BAR + "n1tA note<Enter>"),
    ("note_position", None, BAR + "n1p100<Enter>200<Enter>"),
    ("note_line", None, BAR + "n2l10<Enter>20<Enter>300<Enter>100<Enter>"),
    ("background", None, BAR + "eb"),
    ("background_set", None, BAR + "eb1<Enter>"),
    ("outline_exist", None, BAR + "eoeN<Enter>"),
    ("x_axis_colour_16", None, BAR + "exc16<Enter>"),
    ("grid_on", None, BAR + "eheY<Enter>s2<Enter>"),
    ("annotation_values", "DOC", BAR + "eavi"),
    ("annotation_labels", "DOC", BAR + "ealb"),
    ("limits", None, BAR + "ecl-10<Enter>h200<Enter>s25<Enter>"),
    ("limits_refused", None, BAR + "ecs-5<Enter>"),
    ("room_top", None, BAR + "ecrt100<Enter>"),
    ("platform_depth", None, BAR + "ecp120<Enter>"),
    ("pie_size_refused", "PIE", BAR + "es151<Enter>"),
    ("pie_relationship", "PIE", BAR + "erY<Enter>"),
    ("pie_centre", "PIE", BAR + "ec1300<Enter>150<Enter>"),
    ("pie_names_outside", "PIE", BAR + "eaneB<Enter>"),
    ("graph", "DOC", BAR + "vg"),
    ("graph_and_back", "DOC", BAR + "vgx"),
    ("graph_pie", "PIE", BAR + "vg"),
    ("save_order_viewer", "DOC", BAR + "vd<PgDn><PgDn><Down><End><Up>"),
    ("print_epson", "DOC", BAR + "vp1<Enter>nx<Enter>"),
    ("print_laser_turned", "DOC", BAR + "vp4<Enter>y12<Enter>5<Enter>x<Enter>"),
    ("print_laser_pie", "PIE", BAR + "vp3<Enter>nx<Enter>"),
    ("print_cancelled", "DOC", BAR + "vp<Esc>"),
    ("print_not_sent", "DOC", BAR + "vp2<Enter>nx<Esc>"),
    ("save_new", "DOC", BAR + "fsNEWDOC<Enter>"),
    ("save_overwrite", "DOC", BAR + "fsDOC<Enter>y"),
    ("save_declined", "DOC", BAR + "fsDOC<Enter>n"),
    ("save_invalid", "DOC", BAR + "fsa*b<Enter>x"),
    ("get", "DOC", BAR + "fgPIE<Enter>y"),
    ("get_missing", None, BAR + "fgNOPE<Enter>x"),
    ("get_declined", None, BAR + "fgPIE<Enter>n"),
    ("directory", None, BAR + "fd"),
    ("directory_sorted", None, BAR + "fd<Right><Down>ef<F1>x"),
    ("directory_delete", None, BAR + "fd<Right>dy"),
    ("directory_kept", None, BAR + "fd<Right>dn"),
    ("directory_get", None, BAR + "fd<Right>gy"),
    ("reset", "DOC", BAR + "fry"),
    ("reset_declined", "DOC", BAR + "frn"),
    ("quit", "DOC", BAR + "qq"),
    ("quit_stay", "DOC", BAR + "qs"),
    ("input_data_mode", "DOC", DATA + "<F3>Name1<Enter>5<Right>7<Right>"),
    ("input_data_mode_moves", "DOC", DATA + "<F3><Down><PgDn><End><Home><Left><Up><Up>"),
    ("input_data_mode_left", "DOC", DATA + "<F3>abc<Right>12<Esc>"),
    ("viewer_from_data_screen", "DOC", DATA + "<F6><PgDn>"),
    ("pop_and_replay", None, BAR + "n2t<F2><Esc>"),
    ("slash_from_form", "DOC", BAR + "dv112/"),
    ("pop_from_form", "DOC", BAR + "dv1<F2><F2>"),
] + [
    ("graph_type_%s" % t, "DOC", BAR + "c" + t.lower() + "g")
    for t in "ABCDEFGHIJKLM"
]
