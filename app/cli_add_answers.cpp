/*
 * Answers the reader's request for a label without a prompt, and prepares labels for display.
 */
#include "app/cli_add_answers.h"

#include "catalog/catalog_node.h"
#include "platform/base/cp437.h"

std::string ShownLabel(std::string_view label) {
    if (!label.empty() && label.back() == ':') label.remove_suffix(1);
    return plat::Cp437ToUtf8(label);
}

VolumeLabel AddAnswers::NewLabel(CatalogNode* volume, const VolumeLabel& current) {
    // Read before the next line overwrites the name, as the note needs the old one.
    const std::string was = ShownLabel(volume->Name.view());
    volume->Name = GenerateLabel(reader_);
    if (current) note_ = was + " is in the catalog already: added as " + ShownLabel(volume->Name.view());
    // Drops the closing colon: "DISK001:" gives DISK001.
    return Str80(volume->Name.view().substr(0, volume->Name.size() - 1));
}
