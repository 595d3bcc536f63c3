// Children linked in one go in the order repeated InsertChild calls give, for readers
// that make many nodes under one parent (a directory of 50,000 files, a ZIP of 20,000
// members): sorting once costs n log n where inserting one by one costs n^2.
#pragma once

#include <vector>

struct CatalogNode;

// Links made (in the order the nodes were made) as the children of parent: ascending
// byte order of Name, equal names newest first, as InsertChild would. The parent's
// child list must be empty. Reorders made.
void LinkSortedChildren(CatalogNode* parent, std::vector<CatalogNode*>& made);
