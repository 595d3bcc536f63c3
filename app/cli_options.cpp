#include "app/cli_options.h"

#include <CLI/CLI.hpp>

#include "app/cli_byte_size.h"

CLI::Option* AddFormatOption(CLI::App& sub, CliFormat& format) {
    return sub
        .add_option_function<std::string>(
            "--format",
            [&format](const std::string& text) {
                if (std::optional<CliFormat> f = ParseCliFormat(text)) format = *f;
            },
            "output format")
        ->check(CLI::IsMember({"tsv", "csv", "json"}));
}

void AddDateOption(CLI::App& sub, const std::string& name, std::optional<CliDate>& date, const std::string& what) {
    const CLI::Validator valid(
        [](std::string& text) { return ParseCliDate(text) ? std::string() : "a date YYYY-MM-DD is needed: " + text; },
        "YYYY-MM-DD", "DATE");
    sub.add_option_function<std::string>(
           name, [&date](const std::string& t) { date = ParseCliDate(t); }, what)
        ->check(valid);
}

void AddByteSizeOption(CLI::App& sub, const std::string& name, std::optional<double>& size, std::string& bad,
                       const std::string& what) {
    sub.add_option_function<std::string>(
           name,
           [&size, &bad, name](const std::string& text) {
               size = ParseByteSize(text);
               if (!size && bad.empty()) bad = name;
           },
           what)
        ->type_name("N");
}
