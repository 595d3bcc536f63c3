// The reading of one volume as the Update screen shows it: the source asked for, the
// reading box, the label prompt and the question when the volume is in the catalog.
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/owned_subtree.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "platform/terminal/video.h"
#include "reader/reader.h"
#include "reader/volume_questions.h"
#include "settings/defaults.h"
#include "ui/line_editor.h"
#include "ui/mem_indicator.h"
#include "ui/messages.h"
#include "ui/palette.h"
#include "ui/reading_progress.h"
#include "ui/toolkit.h"
#include "update/screen_questions.h"
#include "update/volume_dialogs.h"

namespace {

constexpr int kImageRow = 11;

// Asks for the path to read as a volume; cases it as a DOS path when it looks like one.
Str80 AskAssignedPath(const ColorSet& colors) {
    WriteAttr(18, 13, "Enter COMPLETE PATH to be assigned as VOLUME", WindowAttr(colors));
    WriteAttr(13, 15, " -> ", WindowAttr(colors));
    plat::GotoXY(17, 15);
    Str80 path;
    // A cancelled entry is still tried as a path, which DOS refuses with its message.
    if (EditLine(colors, path, 12, WindowAttr(colors)) == EditEnd::Esc) path = std::string_view("\x1b");
    bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if ((path.size() >= 2 && path[1] == ':') || letter) path = UpperCase(path.view());
    return path;
}

// Makes the source current, as reading a volume always has (the "*" read of an empty
// path reads it again), and gives its directory.
plat::dos::Result EnterSource(const ReaderState& reader, const Str80& source, plat::dos::Dir& root) {
    plat::dos::Result entered = plat::dos::Result::Ok;
    if (reader.PathMode) {
        // An empty path reads the current directory as it is.
        if (!source.empty()) entered = plat::dos::ChDir(source.view());
    } else {
        Str80 rootPath = source;
        rootPath += ":\\";
        entered = plat::dos::ChDir(rootPath.view());
    }
    return Failed(entered) ? entered : plat::dos::OpenDir("", root);
}

}  // namespace

void ReadOneVolume(ReaderState& reader, const Str80& sourceIn, Str80& shown) {
    const ColorSet& colors = reader.Settings->Colors;
    Str80 source = sourceIn;
    reader.PathMode = false;
    ClearArea(colors, 12, 12, 67, 19, WindowBackground);
    if (source == std::string_view("*")) {
        reader.PathMode = true;
        reader.AssignedPath = AskAssignedPath(colors);
        source = reader.AssignedPath;
    }
    ClearArea(colors, 13, 12, 66, 19, WindowBackground);
    WriteAttr(26, 13, "Reading Volume in drive " + source.str().substr(0, 1) + ":", WindowAttr(colors));
    WriteAttr(13, 16, "Volume   : ", WindowAttr(colors));
    WriteAttr(13, 15, "Directory: ", WindowAttr(colors));
    // A changer puts in its next image for each read of its drive. Its name goes on the
    // row above the ones the label prompt and the clash question clear, so that it stays
    // in view while the user names that diskette.
    ClearArea(colors, 13, kImageRow, 66, kImageRow, WindowBackground);
    Str80 image;
    if (!reader.PathMode && plat::dos::NextMedium(source[0], image)) {
        WriteAttr(13, kImageRow, "Image    : " + image.str().substr(0, 43), WindowAttr(colors));
    }

    // Freed here unless the catalog takes it.
    OwnedSubtree volume = NewOwnedNode();
    ReadingProgress report(colors);
    VolumeRead read;
    plat::dos::Dir root;
    if (plat::dos::Result entered = EnterSource(reader, source, root); Failed(entered)) {
        report.DiskError(entered);
    } else {
        read = ReadVolume(reader, root, volume.get(), report);
    }
    Str80 scanRoot;                        // where the scan started: its paths are relative to it
    (void)plat::dos::GetDir(0, scanRoot);  // the current drive is mounted
    if (read.Read) {
        ShowMemFree(colors);
        ScreenQuestions questions(reader, source);
        std::optional<std::string_view> descriptionsRoot;
        if (reader.Descriptions) descriptionsRoot = scanRoot.view();
        const bool placed = PlaceVolume(reader, volume.get(), read.Label, questions, descriptionsRoot);
        shown = read.Label ? Str80(volume->Name) : Str80("<no label>");
        if (placed) (void)volume.release();  // the catalog's now
    }
    ClearMenuLines(colors);
    WriteAt(colors, 30, 24, " <ESC> to exit");
}
