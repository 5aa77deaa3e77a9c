#include "stamps/amount_texts.h"

#include <cstdio>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Puts a point before every third digit from the right of `digits`.
std::string Grouped(std::string_view digits) {
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

std::string PriceDisplay(std::string_view stored) {
    if (stored.empty()) return {};
    const size_t point = stored.find('.');
    const std::string_view whole = stored.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : stored.substr(point + 1);
    const auto all_digits = [](std::string_view part) {
        for (char c : part)
            if (!IsDigit(c)) return false;
        return true;
    };
    // A record field holds 10 characters, so the cents of its whole part fit 64 bits.
    constexpr size_t kMostWholeDigits = 16;
    if (!all_digits(whole) || !all_digits(fraction) || whole.size() + fraction.size() == 0 ||
        whole.size() > kMostWholeDigits)
        return std::string(stored);
    uint64_t cents = 0;
    for (char c : whole) cents = cents * 10 + static_cast<unsigned>(c - '0');
    for (size_t i = 0; i < 2; ++i)
        cents = cents * 10 + (i < fraction.size() ? static_cast<unsigned>(fraction[i] - '0') : 0);
    // Half a cent and more rounds up, as the reports' two decimals do.
    if (fraction.size() > 2 && fraction[2] >= '5') ++cents;
    char text[32];
    std::snprintf(text, sizeof text, "%llu,%02llu", static_cast<unsigned long long>(cents / 100),
                  static_cast<unsigned long long>(cents % 100));
    return text;
}

std::string TotalAmount(double value) {
    const int length = std::snprintf(nullptr, 0, "%.2f", value);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.2f", value);
    text.pop_back();
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view digits(text);
    if (negative) digits.remove_prefix(1);
    const size_t point = digits.find('.');
    // Values beyond a double's range print as "inf"; they are shown as they are.
    if (point == std::string_view::npos) return text;
    std::string shown = Grouped(digits.substr(0, point));
    shown += ',';
    shown += digits.substr(point + 1);
    // A small negative value rounds to zero, which has no sign.
    if (negative && shown != "0,00") shown.insert(0, 1, '-');
    return shown;
}

std::string GroupedCount(int64_t value) {
    const std::string digits = std::to_string(value);
    const bool negative = value < 0;
    std::string shown = negative ? std::string(1, '-') : std::string();
    shown += Grouped(std::string_view(digits).substr(negative ? 1 : 0));
    return shown;
}
