#include "ui/host_failure_texts.h"

#include <locale.h>
#include <cstdio>
#include <cstring>

#include "ui/texts.h"

namespace {

// The C library's reason in its own (English, plain ASCII) words: the
// program's locale could give it in another language and character set.
const char* HostReason(int hostError) {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (hostError == 0) return texts::kHostFailureNoReason;
    return plain != static_cast<locale_t>(nullptr) ? strerror_l(hostError, plain) : std::strerror(hostError);
}

// The program's own words for a status with a meaning of its own.
std::optional<std::string> TableText(EngineStatus status) {
    for (const texts::HostFailureText& entry : texts::kHostFailureTexts)
        if (entry.status == status) return std::string(entry.text);
    return std::nullopt;
}

std::string OtherFailureText(int hostError) {
    char text[256];
    std::snprintf(text, sizeof text, texts::kHostFailureOther, HostReason(hostError));
    return std::string(text);
}

}  // namespace

std::optional<std::string> HostFailureText(EngineStatus status) {
    if (std::optional<std::string> text = TableText(status)) return text;
    if (status != kSysOtherHostError) return std::nullopt;
    return OtherFailureText(DbLastHostError());
}

std::string HostErrorText(int hostError) {
    if (hostError != 0)
        if (std::optional<std::string> text = TableText(DbStatusOfHostError(hostError))) return *text;
    return OtherFailureText(hostError);
}
