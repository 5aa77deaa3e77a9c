/*
 * Builds backup names from a stem, a time and a sequence number, and takes such names apart again.
 * Reading accepts just the spelling that writing gives, so a stamp read from a name leads back to
 * that same name. The time part has a fixed width, which lets one table of offsets read it and
 * lets BackedUpStem cut the stem off from the right even when the stem holds underscores of its
 * own. BackedUpStem only proposes a stem; BackupStampOf has the final say.
 */
#include "stamps/backup_names.h"

#include <cstdio>

#include "common/format_text.h"

namespace {

// "2024-05-01_14-30-05": each field's place and width.
struct TimeField {
    size_t at;
    size_t width;
    int BackupTime::*field;
};
constexpr TimeField kTimeFields[] = {
    {0, 4, &BackupTime::year},  {5, 2, &BackupTime::month},   {8, 2, &BackupTime::day},
    {11, 2, &BackupTime::hour}, {14, 2, &BackupTime::minute}, {17, 2, &BackupTime::second},
};
// A 0 stands for any digit, every other character for itself.
constexpr std::string_view kTimeShape = "0000-00-00_00-00-00";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at most nine of them: `value` receives their number.
bool ReadNumber(std::string_view digits, unsigned& value) {
    // Nine digits give at most 999999999, which a 32-bit unsigned holds, so the sum cannot wrap.
    if (digits.empty() || digits.size() > 9) return false;
    value = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

std::optional<BackupTime> ReadTime(std::string_view text) {
    if (text.size() != kTimeShape.size()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
        if ((kTimeShape[i] == '0') != IsDigit(text[i]) || (kTimeShape[i] != '0' && kTimeShape[i] != text[i]))
            return std::nullopt;
    BackupTime time;
    for (const TimeField& f : kTimeFields) {
        unsigned value = 0;
        // The result needs no test: the shape check above has left only digits in each field, none
        // wider than four.
        ReadNumber(text.substr(f.at, f.width), value);
        time.*f.field = static_cast<int>(value);
    }
    return time;
}

}  // namespace

BackupTime LocalBackupTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return BackupTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string CollectionStem(std::string_view file_name) {
    return std::string(file_name.substr(0, file_name.find('.')));
}

std::string BackupBaseName(std::string_view stem, const BackupStamp& stamp) {
    const BackupTime& t = stamp.time;
    // The stem is a view that may have no closing zero, so its length goes along as the precision.
    std::string name = FormatText("%.*s_%04d-%02d-%02d_%02d-%02d-%02d", static_cast<int>(stem.size()),
                                  stem.data(), t.year, t.month, t.day, t.hour, t.minute, t.second);
    if (stamp.sequence > 1) name += FormatText("_%u", stamp.sequence);
    return name;
}

std::optional<BackupStamp> BackupStampOf(std::string_view stem, std::string_view data_file_name) {
    const std::string_view extension = kBackupDataExtension;
    // The length is tested first, as the index behind the stem must lie inside the name. It also
    // keeps stem, underscore and extension from overlapping.
    if (data_file_name.size() < stem.size() + 1 + extension.size() || !data_file_name.starts_with(stem) ||
        data_file_name[stem.size()] != '_' || !data_file_name.ends_with(extension))
        return std::nullopt;
    std::string_view rest = data_file_name.substr(stem.size() + 1);
    rest.remove_suffix(extension.size());
    const std::optional<BackupTime> time = ReadTime(rest.substr(0, kTimeShape.size()));
    if (!time) return std::nullopt;
    BackupStamp stamp{*time, 1};
    rest.remove_prefix(kTimeShape.size());
    if (rest.empty()) return stamp;
    // One name for each number: no leading zero, and 1 has no number at all.
    if (rest.size() < 2 || rest[0] != '_' || rest[1] == '0' || !ReadNumber(rest.substr(1), stamp.sequence) ||
        stamp.sequence < 2)
        return std::nullopt;
    return stamp;
}

std::optional<std::string> BackedUpStem(std::string_view data_file_name) {
    std::string_view base = data_file_name;
    if (!base.ends_with(kBackupDataExtension)) return std::nullopt;
    base.remove_suffix(std::string_view(kBackupDataExtension).size());
    // A number behind the time holds no '-', the time does.
    const size_t last = base.rfind('_');
    // In DEUTSCH_2024-05-01_14-30-05_2 the last underscore starts _2, which is cut; without the
    // number it starts _14-30-05 and stays.
    if (last != std::string_view::npos && base.substr(last).find('-') == std::string_view::npos)
        base = base.substr(0, last);
    if (base.size() < kTimeShape.size() + 1) return std::nullopt;
    const std::string stem(base.substr(0, base.size() - kTimeShape.size() - 1));
    if (!BackupStampOf(stem, data_file_name)) return std::nullopt;
    return stem;
}
