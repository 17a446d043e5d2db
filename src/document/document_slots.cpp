/*
 * Maps slot texts to enums, and annotation modes back to text; a text that matches nothing gets a
 * default instead of failing.
 */
#include "document/document_slots.h"

namespace charvo {

AnnotationMode ReadAnnotationMode(std::string_view text) {
    if (text == "2") return AnnotationMode::Internal;
    if (text == "3") return AnnotationMode::External;
    if (text == "4") return AnnotationMode::Both;
    return AnnotationMode::DoNotDisplay;
}

std::string_view AnnotationModeText(AnnotationMode m) {
    switch (m) {
        case AnnotationMode::Internal:
            return "2";
        case AnnotationMode::External:
            return "3";
        case AnnotationMode::Both:
            return "4";
        case AnnotationMode::DoNotDisplay:
            break;
    }
    // Also reached by a value outside the four enumerators, so every path returns a text.
    return "1";
}

ExistFlag ReadExistFlag(std::string_view text) {
    if (text == "Y" || text == "y") return ExistFlag::Yes;
    if (text == "N" || text == "n") return ExistFlag::No;
    // Empty text lands here too, leaving the default to the caller.
    return ExistFlag::Unset;
}

}  // namespace charvo
