#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "reader/descriptions.h"
#include "reader/reader.h"
#include "settings/defaults.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/mem_indicator.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

ReaderState Reader;

void ResetReaderState() {
    CatalogState* catalog = Reader.Catalog;
    const DefaultsRecord* settings = Reader.Settings;
    const bool descriptions = Reader.Descriptions;
    Reader = ReaderState{};
    Reader.Catalog = catalog;
    Reader.Settings = settings;
    Reader.Descriptions = descriptions;
}

void UseReaderSession(CatalogState& catalog, const DefaultsRecord& settings) {
    Reader.Catalog = &catalog;
    Reader.Settings = &settings;
}

namespace {

constexpr int kImageRow = 11;

// Asks for the path to read as a volume; cases it as a DOS path when it looks like one.
Str80 AskAssignedPath() {
    WriteAttr(18, 13, "Enter COMPLETE PATH to be assigned as VOLUME", WindowAttr());
    WriteAttr(13, 15, " -> ", WindowAttr());
    plat::GotoXY(17, 15);
    Str80 path;
    // A cancelled entry is still tried as a path, which DOS refuses with its message.
    if (EditLine(path, 12, WindowAttr()) == EditEnd::Esc) path = std::string_view("\x1b");
    bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if ((path.size() >= 2 && path[1] == ':') || letter) path = UpperCase(path.view());
    return path;
}

// The "already exists." question; false when the user gave up with Esc.
bool SettleClash(CatalogNode* volume, const Str80& source, VolumeLabel& label) {
    while (FindChild(volume->Name.view(), Reader.Catalog->Root) != nullptr) {
        plat::TextColor(Color(WindowText));
        ClearArea(13, 12, 66, 19, WindowBackground);
        std::string name = volume->Name.str();
        WriteAttr(13, 12, "Volume " + name + " already exists.", WindowAttr());
        WriteAttr(13, 14, "U: Update " + name + " in " + Reader.Catalog->Name.str(), WindowAttr());
        WriteAttr(13, 15, "L: Label diskette in drive " + source.str(), WindowAttr());
        char key = UpCaseChar(GetKey());
        if (key == 'U') {
            UpdateVolume(volume);
        } else if (key == 'L') {
            if (VolumeLabel typed = LabelPrompt(volume, label)) label = typed;
        } else if (key == key::Esc) {
            return false;
        }
    }
    return true;
}

// The root of the current drive gives at least one entry before any fault.
bool RootGivesEntries() {
    constexpr std::uint8_t kAnyEntry = plat::dos::attr::Hidden | plat::dos::attr::System | plat::dos::attr::Directory;
    plat::dos::SearchRec rec;
    return plat::dos::FindFirst("\\*.*", kAnyEntry, rec) == plat::dos::Result::Ok;
}

}  // namespace

void ReadOneVolume(const Str80& sourceIn, Str80& shown) {
    Str80 source = sourceIn;
    Reader.PathMode = false;
    ClearArea(12, 12, 67, 19, WindowBackground);
    if (source == std::string_view("*")) {
        Reader.PathMode = true;
        Reader.AssignedPath = AskAssignedPath();
        source = Reader.AssignedPath;
    }
    ClearArea(13, 12, 66, 19, WindowBackground);
    WriteAttr(26, 13, "Reading Volume in drive " + source.str().substr(0, 1) + ":", WindowAttr());
    WriteAttr(13, 16, "Volume   : ", WindowAttr());
    WriteAttr(13, 15, "Directory: ", WindowAttr());
    // A changer puts in its next image for each read of its drive. Its name goes on the
    // row above the ones the label prompt and the clash question clear, so that it stays
    // in view while the user names that diskette.
    ClearArea(13, kImageRow, 66, kImageRow, WindowBackground);
    Str80 image;
    if (!Reader.PathMode && plat::dos::NextMedium(source[0], image)) {
        WriteAttr(13, kImageRow, "Image    : " + image.str().substr(0, 43), WindowAttr());
    }

    CatalogNode* volume = NewNode();
    VolumeRead read = ReadVolume(volume, source);
    Str80 scanRoot;                        // where the scan started: its paths are relative to it
    (void)plat::dos::GetDir(0, scanRoot);  // the current drive is mounted
    if (!read.Read) {
        DeleteSubtree(volume);
    } else {
        ShowMemFree();
        VolumeLabel& label = read.Label;
        bool ok = true;
        if (!label) {
            label = LabelPrompt(volume, label);
            ok = label.has_value();
        }
        if (ok) ok = SettleClash(volume, source, label);
        shown = label ? Str80(volume->Name) : Str80("<no label>");
        if (ok && label && !Reader.Catalog->LowMem) {
            if (Reader.Descriptions) TakeDescriptions(volume, scanRoot.view());
            PrefixPaths(volume);
            InsertChild(volume, Reader.Catalog->Root);
            Reader.Catalog->Modified = true;
        } else {
            DeleteSubtree(volume);
        }
    }
    ClearMenuLines();
    WriteAt(30, 24, " <ESC> to exit");
}

VolumeRead ReadVolume(CatalogNode* volume, const Str80& source) {
    Reader.Catalog->LowMem = false;
    plat::dos::Result entered = plat::dos::Result::Ok;
    if (Reader.PathMode) {
        // An empty path reads the current directory as it is.
        if (!source.empty()) entered = plat::dos::ChDir(source.view());
    } else {
        Str80 root = source;
        root += ":\\";
        entered = plat::dos::ChDir(root.view());
    }
    if (CheckIo(entered)) return {};

    VolumeLabel label;
    if (!IdentifyVolume(volume, label)) return {};
    if (!label) {
        WriteAttr(24, 16, "<no volume label>", WindowAttr());
    } else {
        // The name as stored, which is cut to 12 characters, less its last.
        WriteAttr(24, 16, volume->Name.view().substr(0, volume->Name.size() - 1), WindowAttr());
    }
    plat::TextColor(Color(WindowText));
    plat::TextBackground(Color(WindowBackground));
    ScanTree(volume, Str80());
    if (Reader.Catalog->LowMem) {
        ShowNoMemory();
        return {};
    }
    return {true, label};
}

bool IdentifyVolume(CatalogNode* volume, VolumeLabel& found) {
    Reader.RootDamaged = false;
    LabelFcb fcb = LabelSearchFcb();
    LabelFcb dta{};
    std::string label;
    if (plat::dos::Result r = plat::dos::FcbSearchFirst(fcb.data(), dta.data()); r == plat::dos::Result::Ok) {
        label.assign(reinterpret_cast<const char*>(dta.data() + plat::dos::fcb::Name), plat::dos::fcb::NameLen);
        while (!label.empty() && static_cast<unsigned char>(label.back()) < 0x21) label.pop_back();
    } else if (r != plat::dos::Result::NoMoreFiles) {
        // A root that cannot be read is not a disk without a label; one read in part
        // is, and the scan keeps that part and reports its error.
        if (Reader.PathMode || !RootGivesEntries()) {
            CheckIo(r);
            return false;
        }
        Reader.RootDamaged = true;
    }
    if (!Reader.PathMode) {
        volume->Size = FreeSpace();
    } else {
        label = Reader.AssignedPath.str();
        volume->Size = 0.0;
    }
    volume->Name = label + ":";
    volume->Attr = kVolumeAttr;
    volume->Date = 0;
    FreeComment(volume);
    volume->SetNext(nullptr);
    volume->SetChild(nullptr);
    volume->SetParent(nullptr);
    found = label.empty() ? VolumeLabel() : VolumeLabel(Str80(label));
    return true;
}

double FreeSpace() {
    std::uint32_t sectorsPerCluster = 0, bytesPerSector = 0;
    std::uint64_t freeClusters = 0;
    // A drive that cannot tell leaves the figures at 0: no free space.
    (void)plat::dos::GetAllocInfo(0, sectorsPerCluster, bytesPerSector);
    (void)plat::dos::GetFreeClusters(0, freeClusters);
    return static_cast<double>(sectorsPerCluster) * static_cast<double>(bytesPerSector) *
           static_cast<double>(freeClusters);
}

void PrefixPaths(CatalogNode* volume) {
    for (CatalogNode* child = volume->Child(); child != nullptr; child = child->Next()) {
        std::string text = volume->Name.str();
        text += CommentText(child);
        SetComment(child, text);
    }
}
