// Descriptions that collections carry beside their files: DESCRIPT.ION in a directory,
// one line per file: its name (in double quotes when it holds blanks), a blank, the
// description; and FILE_ID.DIZ (or DESC.SDI) inside an archive. They become the
// comments of entries that have none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CatalogNode;

struct FileDescription {
    std::string name;         // upper-cased, as the catalog's names are
    std::string description;  // control characters dropped, cut to 80
};

// The lines of a DESCRIPT.ION file (CP437); lines without a name or a description are
// skipped. A ^D ends a description (what follows it is another program's data).
std::vector<FileDescription> ParseDescriptIon(std::string_view text);

// A FILE_ID.DIZ as a comment: its lines joined by a blank, control characters
// dropped, at most 80 characters.
std::string DizComment(std::string_view text);

// For each directory of a volume just read (its paths not yet prefixed with the label)
// from scanRoot, the DOS directory the scan started in ("A:\\", "D:\\DATA"), the
// DESCRIPT.ION there gives the entries without a comment theirs; an archive entry
// still without one takes the FILE_ID.DIZ inside it.
void TakeDescriptions(CatalogNode* volume, std::string_view scanRoot);
