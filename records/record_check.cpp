// The check of a typed entry: the fields are read in a fixed order, and the
// first one the record cannot take as typed is reported, emptied and
// focused. Nothing is cut or read as something else.
#include <cstdio>
#include <cstring>

#include "engine/db.h"
#include "records/record_form.h"
#include "records/record_steps.h"
#include "resources/record_templates.h"
#include "stamps/entry_checks.h"
#include "stamps/stamp_entry.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace record_form;

namespace {

enum class Check { kDigits, kCondition, kPrice, kQuantity, kFreeText };

struct TypedField {
    int control;
    const char* name;
    char* text;
    Check check;
};

// As many characters as the record field stores: typing takes no more than
// fits into the control, but an entry made elsewhere may hold more.
int StoredWidth(const char* text) {
    for (const StampField& field : StampFields()) {
        if (FieldText(Program().entry, field) == text) return field.width;
    }
    return 0;
}

bool RefuseField(WindowHandle dialog, int control, const char* message) {
    ShowErrorBox(dialog, message, texts::kCaptionInputError);
    SetControlText(dialog, control, "");
    FocusControl(dialog, control);
    return false;
}

bool RefuseNamedField(WindowHandle dialog, const TypedField& field, const char* format) {
    char message[256];
    std::snprintf(message, sizeof message, format, field.name);
    return RefuseField(dialog, field.control, message);
}

// Reads one field into its text and checks it; false when it was refused.
bool ReadField(WindowHandle dialog, const TypedField& field) {
    ControlText(dialog, field.control, field.text, StoredWidth(field.text) + 1);
    if (ControlTextIncomplete(dialog, field.control))
        return RefuseNamedField(dialog, field, texts::kErrorUnrepresentable);
    switch (field.check) {
        case Check::kDigits:
            return CheckDigits(field.text) || RefuseNamedField(dialog, field, texts::kErrorDigits);
        case Check::kCondition:
            return CheckDigitRange(field.text, '0', '8') ||
                   RefuseNamedField(dialog, field, texts::kErrorErhaltung);
        case Check::kQuantity:
            return CheckQuantity(field.text) || RefuseNamedField(dialog, field, texts::kErrorDigits);
        case Check::kPrice:
            switch (NormalisePrice(field.text)) {
                case PriceCheck::kValid:
                    return true;
                case PriceCheck::kWrongCharacter:
                    return RefuseNamedField(dialog, field, texts::kErrorPriceCharacter);
                case PriceCheck::kWrongForm:
                    return RefuseNamedField(dialog, field, texts::kErrorPriceForm);
            }
            return false;
        case Check::kFreeText:
            return !HasControlCharacter(field.text) ||
                   RefuseNamedField(dialog, field, texts::kErrorControlCharacter);
    }
    return false;
}

}  // namespace

bool ReadAndCheckRecordTexts(WindowHandle dialog) {
    Program().entry.Clear();
    // An empty form would become an entry with catalogue number 0.
    if (!Program().picture_chosen && ReadFormTexts(dialog).Empty()) {
        ShowErrorBox(dialog, texts::kErrorEmptyForm, texts::kCaptionInputError);
        FocusControl(dialog, kKatalognummer);
        return false;
    }
    const TypedField fields[] = {
        {kKatalognummer, "Katalognummer", Program().entry.katalognummer, Check::kDigits},
        {kErhaltung, "Erhaltung", Program().entry.erhaltung, Check::kCondition},
        {kKatalogpreis, "Katalogpreis", Program().entry.katalogpreis, Check::kPrice},
        {kEinkaufspreis, "Einkaufspreis", Program().entry.einkaufspreis, Check::kPrice},
        {kVerkaufspreis, "Verkaufspreis", Program().entry.verkaufspreis, Check::kPrice},
        {kKennung, "Kennung", Program().entry.kennung, Check::kFreeText},
        {kMenge, "Menge", Program().entry.menge, Check::kQuantity},
        {kKennzeichen, "Kennzeichen", Program().entry.kennzeichen, Check::kFreeText},
    };
    for (const TypedField& field : fields) {
        if (!ReadField(dialog, field)) return false;
    }
    UpperCaseMarks(Program().entry.kennzeichen);
    const char* picture = Program().picture_chosen ? Program().chosen_picture.c_str() : NoPictureMarker;
    std::memcpy(Program().entry.bild, picture, DbStrLenMax(picture, sizeof Program().entry.bild - 1));
    return true;
}
