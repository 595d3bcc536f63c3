#include <array>
#include <cstdio>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "reader/reader.h"
#include "settings/defaults.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

namespace Fcb = plat::dos::fcb;

constexpr std::string_view kForbidden = ".\\?*/ +[];:\"<>|=";

}  // namespace

bool LabelValid(std::string_view label) { return label.find_first_of(kForbidden) == std::string_view::npos; }

Str80 GenerateLabel() {
    for (unsigned n = 1;; ++n) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03u", n);
        Str80 label = Reader.Settings->AutoName.view();
        label += digits;
        label += ":";
        if (FindChild(label.view(), Reader.Catalog->Root) == nullptr) return label;
    }
}

LabelFcb LabelSearchFcb() {
    LabelFcb fcb{};
    fcb[Fcb::Flag] = Fcb::ExtendedFlag;
    fcb[Fcb::Attr] = plat::dos::attr::VolumeId;
    fcb[Fcb::Drive] = 0;  // current drive
    for (std::size_t i = 0; i < Fcb::NameLen; ++i) fcb[Fcb::Name + i] = '?';
    return fcb;
}

VolumeLabel LabelPrompt(CatalogNode* volume, const VolumeLabel& current) {
    ClearArea(12, 12, 67, 19, WindowBackground);
    if (!current) {
        WriteAttr(13, 12, "This volume has no label", WindowAttr());
    } else {
        WriteAttr(13, 12, "Current volume label is " + volume->Name.str(), WindowAttr());
    }
    WriteAttr(13, 13, "Enter a new label name or press <ENTER>", WindowAttr());
    WriteAttr(13, 14, "to generate a unique label: ", WindowAttr());
    plat::GotoXY(41, 14);
    Str80 typed;
    if (EditLine(typed, 11, WindowAttr()) == EditEnd::Esc) return std::nullopt;
    if (!LabelValid(typed.view())) {
        ShowError("Label not valid .. only ~!@#$%^&(){}' and alphabetic characters");
        return std::nullopt;
    }

    // The label as the catalog stores it, with its colon.
    Str80 label = typed;
    label += ":";
    label = UpperCase(label.view());
    if (typed.empty()) label = GenerateLabel();

    WriteAttr(41, 14, label.view(), WindowAttr());
    // A root read only in part is not written to: the label is the catalog's alone.
    if (!Reader.RootDamaged) {
        WriteAttr(19, 16, "Write label to disk? (Y/N)", WindowAttr());
        char key;
        do {
            key = UpCaseChar(GetKey());
        } while (key != 'Y' && key != 'N' && key != key::Esc);
        if (key == key::Esc) return std::nullopt;
        if (key == 'Y') WriteLabel(label.view());
    }
    volume->Name = label;
    return Str80(label.view().substr(0, label.size() - 1));
}

void WriteLabel(std::string_view label) {
    plat::TextColor(Color(WindowText) + 16);
    plat::WriteDirect(16, 19, "   Writing label to disk   ", plat::TextAttr());

    std::string field(label.substr(0, label.find(':')));
    field.resize(Fcb::NameLen, ' ');

    auto fcb = LabelSearchFcb();
    LabelFcb dta{};
    if (plat::dos::FcbSearchFirst(fcb.data(), dta.data()) == plat::dos::Result::Ok) {
        for (std::size_t i = 0; i < Fcb::NameLen; ++i) dta[Fcb::NewName + i] = static_cast<std::uint8_t>(field[i]);
        if (Failed(plat::dos::FcbRename(dta.data()))) ShowError("Volume relabel process failed");
    } else {
        for (std::size_t i = 0; i < Fcb::NameLen; ++i) fcb[Fcb::Name + i] = static_cast<std::uint8_t>(field[i]);
        if (Failed(plat::dos::FcbCreate(fcb.data()))) ShowError("Volume label write failed");
    }
}
