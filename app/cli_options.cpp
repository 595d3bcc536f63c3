/*
 * Builds the options that subcommands share and words the errors for them. Each function ties a
 * command-line value to a variable of the caller by reference, so that variable must outlive the
 * parsing. Choices and dates are refused during parsing, while a bad byte size is only noted for
 * the caller to report.
 */
#include "app/cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <vector>

#include "app/cli_byte_size.h"
#include "app/cli_error_text.h"

std::string OptionErrorText(const CLI::ParseError& e) {
    std::string what = e.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&e) == nullptr) return what;
    const std::size_t colon = what.find(": ");
    // The arguments follow the first ": " of CLI11's text. A lone "--x" becomes "unknown option
    // --x", while "a b" becomes "not expected: a b".
    const std::string extras = colon == std::string::npos ? what : what.substr(colon + 2);
    if (extras.starts_with('-') && extras.find(' ') == std::string::npos) return "unknown option " + extras;
    return "not expected: " + extras;
}

CLI::Option* AddChoiceOption(CLI::App& sub, const std::string& name, std::initializer_list<std::string_view> choices,
                             std::function<void(const std::string&)> set, const std::string& what) {
    // The names are copied into strings because the callback runs after the array behind choices
    // is gone.
    std::vector<std::string> names(choices.begin(), choices.end());
    std::string refusal = name + " takes " + ChoicesText(choices);
    std::string shown;  // tsv|csv|json
    for (const std::string& c : names) shown += (shown.empty() ? "" : "|") + c;
    return sub
        .add_option_function<std::string>(
            name,
            [names = std::move(names), refusal = std::move(refusal), set = std::move(set)](const std::string& text) {
                if (std::find(names.begin(), names.end(), text) == names.end()) throw CLI::ValidationError(refusal);
                set(text);
            },
            what)
        ->option_text(shown);
}

CLI::Option* AddFormatOption(CLI::App& sub, CliFormat& format) {
    // The dereference relies on the choice check running before set: a name added to this list
    // must also be known to ParseCliFormat.
    return AddChoiceOption(
        sub, "--format", {"tsv", "csv", "json"}, [&format](const std::string& text) { format = *ParseCliFormat(text); },
        "output format");
}

void AddDateOption(CLI::App& sub, const std::string& name, std::optional<CliDate>& date, const std::string& what) {
    const CLI::Validator valid(
        [](std::string& text) { return ParseCliDate(text) ? std::string() : "a date YYYY-MM-DD is needed: " + text; },
        "", "DATE");
    sub.add_option_function<std::string>(
           name, [&date](const std::string& t) { date = ParseCliDate(t); }, what)
        ->check(valid)
        ->type_name("DATE");
}

void AddByteSizeOption(CLI::App& sub, const std::string& name, std::optional<double>& size, std::string& bad,
                       const std::string& what) {
    sub.add_option_function<std::string>(
           name,
           [&size, &bad, name](const std::string& text) {
               size = ParseByteSize(text);
               // Nothing is thrown here, so parsing goes on; the caller has to look at bad
               // afterwards.
               if (!size && bad.empty()) bad = name;
           },
           what)
        ->type_name("N");
}
