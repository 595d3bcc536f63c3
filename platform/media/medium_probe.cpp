/*
 * Walks the table of image kinds in order, where the first to recognise the contents decides, and
 * hands the Medium so filled to that kind's own drive opener.
 */
#include "platform/media/medium_probe.h"

#include "platform/media/partition_table.h"

namespace plat::fat {

dos::Result ProbeMedium(std::shared_ptr<ImageIo> image, std::optional<int> partition, Medium& out,
                        const SiblingOpener& siblings) {
    const ProbeInput in{.partition = partition, .siblings = siblings};
    for (const ImageKind& kind : ImageKinds()) {
        const std::optional<dos::Result> probed = kind.probe(image, in, out);
        // No result passes the image on to the next kind; a result, even a failure, ends the
        // search.
        if (!probed) continue;
        if (!Failed(*probed)) out.kind = &kind;
        return *probed;
    }
    return dos::Result::UnknownMedia;
}

std::vector<int> PartitionNumbers(std::shared_ptr<ImageIo> image) {
    const SiblingOpener none;
    const ProbeInput in{.partition = std::nullopt, .siblings = none};
    // Only the kinds that wrap a disk: any other found is no disk with partitions.
    for (const ImageKind& kind : ImageKinds()) {
        if (kind.drive != nullptr) continue;
        Medium unused;
        if (kind.probe(image, in, unused)) return {};
    }
    std::vector<Partition> table;
    std::vector<int> numbers;
    if (ReadPartitionTable(*image, table))
        for (const Partition& p : table) numbers.push_back(p.number);
    return numbers;
}

// medium must come from a ProbeMedium that returned Ok: kind is set only then.
dos::Result OpenMediumDrive(Medium medium, std::unique_ptr<Drive>& out) {
    return medium.kind->drive(std::move(medium.io), out);
}

}  // namespace plat::fat
