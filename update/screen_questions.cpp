/*
 * Asks the two questions of a volume read in the reading box and returns the answers to the
 * caller, which acts on them. The source is held by reference, so it must outlive the object.
 */
#include "update/screen_questions.h"

#include <string>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/terminal/video.h"
#include "ui/keys.h"
#include "ui/palette.h"
#include "ui/toolkit.h"
#include "update/volume_dialogs.h"

VolumeLabel ScreenQuestions::NewLabel(CatalogNode* volume, const VolumeLabel& current) {
    return LabelPrompt(reader_, volume, current);
}

ClashAnswer ScreenQuestions::Clash(const CatalogNode* volume) {
    for (;;) {
        // A label write can leave the text colour raised by 16, so the plain one is set again.
        plat::TextColor(Color(WindowText));
        ClearArea(13, 12, 66, 19, WindowBackground);
        std::string name = volume->Name.str();
        WriteAttr(13, 12, "Volume " + name + " already exists.", WindowAttr());
        WriteAttr(13, 14, "U: Update " + name + " in " + reader_.Catalog->Name.str(), WindowAttr());
        WriteAttr(13, 15, "L: Label diskette in drive " + source_.str(), WindowAttr());
        // A key other than U, L or Esc draws the question again and waits for another.
        char key = UpCaseChar(GetKey());
        if (key == 'U') {
            plat::TextColor(Color(WindowText) + 16);
            plat::WriteDirect(31, 16, "Updating volume...", plat::TextAttr());
            return ClashAnswer::Update;
        }
        if (key == 'L') return ClashAnswer::Relabel;
        if (key == key::Esc) return ClashAnswer::GiveUp;
    }
}
