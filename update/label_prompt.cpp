// The label prompt of the Update screen and the writing of a label it asks for.
#include "catalog/catalog_node.h"
#include "platform/dos_api/dos.h"
#include "platform/terminal/video.h"
#include "reader/reader.h"
#include "settings/defaults.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/palette.h"
#include "ui/toolkit.h"
#include "update/volume_dialogs.h"

VolumeLabel LabelPrompt(ReaderState& reader, CatalogNode* volume, const VolumeLabel& current) {
    const ColorSet& colors = reader.Settings->Colors;
    ClearArea(colors, 12, 12, 67, 19, WindowBackground);
    if (!current) {
        WriteAttr(13, 12, "This volume has no label", WindowAttr(colors));
    } else {
        WriteAttr(13, 12, "Current volume label is " + volume->Name.str(), WindowAttr(colors));
    }
    WriteAttr(13, 13, "Enter a new label name or press <ENTER>", WindowAttr(colors));
    WriteAttr(13, 14, "to generate a unique label: ", WindowAttr(colors));
    plat::GotoXY(41, 14);
    Str80 typed;
    if (EditLine(colors, typed, 11, WindowAttr(colors)) == EditEnd::Esc) return std::nullopt;
    if (!LabelValid(typed.view())) {
        ShowError(colors, "Label not valid .. only ~!@#$%^&(){}' and alphabetic characters");
        return std::nullopt;
    }

    // The label as the catalog stores it, with its colon.
    Str80 label = typed;
    label += ":";
    label = UpperCase(label.view());
    if (typed.empty()) label = GenerateLabel(reader);

    WriteAttr(41, 14, label.view(), WindowAttr(colors));
    // A root read only in part is not written to: the label is the catalog's alone.
    if (!reader.RootDamaged) {
        WriteAttr(19, 16, "Write label to disk? (Y/N)", WindowAttr(colors));
        char key;
        do {
            key = UpCaseChar(GetKey());
        } while (key != 'Y' && key != 'N' && key != key::Esc);
        if (key == key::Esc) return std::nullopt;
        if (key == 'Y') ShowLabelWrite(colors, label.view());
    }
    volume->Name = label;
    return Str80(label.view().substr(0, label.size() - 1));
}

// The label goes to the disk of the current drive: the volume just read, or the one
// "#" made current.
void ShowLabelWrite(const ColorSet& colors, std::string_view label) {
    plat::TextColor(Color(colors, WindowText) + 16);
    plat::WriteDirect(16, 19, "   Writing label to disk   ", plat::TextAttr());
    plat::dos::Dir root;  // stays empty for a drive not ready, whose write then fails
    (void)plat::dos::OpenDir("\\", root);
    if (std::optional<std::string_view> failed = WriteLabel(root, label)) ShowError(colors, *failed);
}
