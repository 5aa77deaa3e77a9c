#include "shell/host_failure_texts.h"

#include <locale.h>
#include <cstdio>
#include <cstring>

#include "shell/texts.h"

namespace {

// The C library's reason in its own (English, plain ASCII) words: the
// program's locale could give it in another language and character set.
const char* HostReason(int hostError) {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (hostError == 0) return texts::kHostFailureNoReason;
    return plain != static_cast<locale_t>(nullptr) ? strerror_l(hostError, plain) : std::strerror(hostError);
}

}  // namespace

std::optional<std::string> HostFailureText(EngineStatus status) {
    for (const texts::HostFailureText& entry : texts::kHostFailureTexts)
        if (entry.status == status) return std::string(entry.text);
    if (status != kSysOtherHostError) return std::nullopt;
    return HostErrorText(DbLastHostError());
}

std::string HostErrorText(int hostError) {
    char text[256];
    std::snprintf(text, sizeof text, texts::kHostFailureOther, HostReason(hostError));
    return std::string(text);
}
