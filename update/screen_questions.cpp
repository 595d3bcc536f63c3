/*
 * Puts the questions of a volume read on the screen and returns the answers to the reader.
 * NewLabel passes straight to LabelPrompt, while Clash draws its own box and waits for a valid
 * key. The reader state and source are held by reference, so both must outlive this object.
 */
#include "update/screen_questions.h"

#include <string>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "ui/keys.h"
#include "ui/palette.h"
#include "ui/toolkit.h"
#include "update/volume_dialogs.h"

VolumeLabel ScreenQuestions::NewLabel(CatalogNode* volume, const VolumeLabel& current) {
    return LabelPrompt(reader_, volume, current);
}

ClashAnswer ScreenQuestions::Clash(const CatalogNode* volume) {
    const ColorSet& colors = reader_.Settings->Colors;
    // Any key other than U, L or Esc draws the box again and asks once more.
    for (;;) {
        plat::TextColor(Color(colors, WindowText));
        ClearArea(colors, 13, 12, 66, 19, WindowBackground);
        std::string name = volume->Name.str();
        WriteAttr(13, 12, "Volume " + name + " already exists.", WindowAttr(colors));
        WriteAttr(13, 14, "U: Update " + name + " in " + reader_.Catalog->Name.str(), WindowAttr(colors));
        WriteAttr(13, 15, "L: Label diskette in drive " + source_.str(), WindowAttr(colors));
        char key = UpCaseChar(GetKey());
        if (key == 'U') {
            plat::TextColor(Color(colors, WindowText) + 16);
            // TextAttr picks up the text colour just set; the message stays up when the answer is
            // returned.
            plat::WriteDirect(31, 16, "Updating volume...", plat::TextAttr());
            return ClashAnswer::Update;
        }
        if (key == 'L') return ClashAnswer::Relabel;
        if (key == key::Esc) return ClashAnswer::GiveUp;
    }
}
