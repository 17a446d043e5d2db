// A test's chart document, set up by what its slots mean:
//   Doc().Type(ChartType::Pie).Values(1, {"10", "20"}).Title(Title::First, "Sales")
// builds a document of its own from the defaults, Doc::Empty() one with
// every slot empty (as a file of empty lines reads), and Doc(rig.doc) sets
// up one that a test's rig already holds. Any slot without a step of its own
// is set by its name: .Set(slots::PieSize, "75"). Bytes() is the document as
// a file for the program to open.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "document/chart_document.h"
#include "document/chart_type.h"
#include "document/document_slots.h"

namespace charvo::test {

class Doc {
  public:
    Doc() : own_(std::make_unique<ChartDocument>()), doc_(own_.get()) {
        DocumentRunState run;
        ResetDocument(*doc_, run);
    }
    explicit Doc(ChartDocument& doc) : doc_(&doc) {}
    static Doc Empty() { return Doc(std::make_unique<ChartDocument>()); }

    Doc& Type(ChartType type) {
        const char letter = LetterOf(type);
        return Set(slots::ChartTypeLetter, std::string_view(&letter, 1));
    }
    Doc& Value(int set, int item, std::string_view text) {
        return Set(slots::Value(set, item), text);
    }
    // The values of a set from item 1 on.
    Doc& Values(int set, std::initializer_list<std::string_view> values) {
        return Values<>(set, values);
    }
    template <class Texts = std::initializer_list<std::string_view>>
    Doc& Values(int set, const Texts& values) {
        int item = 1;
        for (std::string_view v : values)
            Value(set, item++, v);
        return *this;
    }
    Doc& Name(int item, std::string_view text) { return Set(slots::ItemName(item), text); }
    // The item names from item 1 on.
    Doc& Names(std::initializer_list<std::string_view> names) { return Names<>(names); }
    template <class Texts = std::initializer_list<std::string_view>>
    Doc& Names(const Texts& names) {
        int item = 1;
        for (std::string_view n : names)
            Name(item++, n);
        return *this;
    }
    Doc& Label(int set, std::string_view text) { return Set(slots::SetLabel(set), text); }
    Doc& Title(charvo::Title title, std::string_view text) {
        return Set(slots::TitleText(title), text);
    }
    Doc& Note(int note, std::string_view text) { return Set(slots::NoteText(note), text); }
    Doc& Set(SlotRef slot, std::string_view text) {
        doc_->Store(slot, text);
        return *this;
    }

    // The document file: a line for each slot in the store order, each
    // ended by CR LF, written here rather than by the program's own writer.
    std::string Bytes() const {
        std::string bytes;
        for (int k = 1; k <= kStoreLines; ++k) {
            bytes += StoreText(*doc_, k);
            bytes += "\r\n";
        }
        return bytes;
    }

    const ChartDocument& document() const { return *doc_; }

  private:
    explicit Doc(std::unique_ptr<ChartDocument> own) : own_(std::move(own)), doc_(own_.get()) {}

    std::unique_ptr<ChartDocument> own_;  // none when the document is a rig's
    ChartDocument* doc_;
};

// The small chart several tests open, on an empty document: three months of
// two sets as 3D bars under the title "Sales".
inline Doc ThreeMonthBars() {
    Doc doc = Doc::Empty();
    doc.Type(ChartType::Vertical3DBar)
        .Values(1, {"63", "57", "82"})
        .Values(2, {"11", "34", "65"})
        .Names({"Jan", "Feb", "Mar"})
        .Title(Title::First, "Sales");
    return doc;
}

}  // namespace charvo::test
