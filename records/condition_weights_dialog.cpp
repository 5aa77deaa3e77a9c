// The dialog BEWERTUNG: the share of the catalogue price each condition
// counts with, read from the profile and stored there. Enter stores,
// Escape and the close box end it as "abbrechen".
#include <string>

#include "common/format_text.h"
#include "platform/windows.h"
#include "records/valuation_dialogs.h"
#include "resources/valuation_templates.h"
#include "stamps/condition_weights.h"
#include "stamps/entry_checks.h"
#include "ui/condition_weights_profile.h"
#include "ui/message_boxes.h"
#include "ui/profile_failure.h"
#include "ui/program_state.h"
#include "ui/texts.h"

using namespace weights_dialog;

namespace {

void ShowWeights(WindowHandle dialog, const ConditionWeights& weights) {
    for (int code = 0; code < kConditionCodes; ++code)
        SetControlText(dialog, kFirstShare + code,
                       std::to_string(weights.percent[static_cast<size_t>(code)]));
}

// Stores the typed shares; a share that is not one is named and nothing is
// stored. True when the dialog may end.
bool StoreWeights(WindowHandle dialog) {
    ConditionWeights weights{};
    for (int code = 0; code < kConditionCodes; ++code) {
        const std::optional<int> share = ParseConditionShare(ControlText(dialog, kFirstShare + code));
        if (!share) {
            const std::string condition = ErhaltungDisplayText(static_cast<char>('0' + code));
            ShowErrorBox(dialog, FormatText(texts::kErrorConditionShare, condition.c_str()),
                         texts::kCaptionInputError);
            FocusControl(dialog, kFirstShare + code);
            return false;
        }
        weights.percent[static_cast<size_t>(code)] = *share;
    }
    if (WriteProfileConditionWeights(weights)) return true;
    ShowProfileNotWritten(dialog);
    return false;
}

}  // namespace

intptr_t BEWERTUNGDLG(WindowHandle dialog, MessageId message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            ShowWeights(dialog, ProfileConditionWeights());
            FocusControl(dialog, kFirstShare);
            return 0;
        case kMsgCommand:
            if (first == kSave && StoreWeights(dialog)) EndModalDialog(dialog, 1);
            if (first == kPresets) ShowWeights(dialog, DefaultConditionWeights());
            if (first == kCancel || first == static_cast<uintptr_t>(kCommandCancel))
                EndModalDialog(dialog, 0);
            if (first == kHelp) RequestHelp(help_code::kConditionWeights);
            return 1;
        default:
            return 0;
    }
}

void RunConditionWeightsDialog(WindowHandle main_window) {
    RunModalDialog(main_window, BEWERTUNG, BEWERTUNGDLG, 0);
}
