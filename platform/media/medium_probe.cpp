#include "platform/media/medium_probe.h"

namespace plat::fat {

int ProbeMedium(std::shared_ptr<ImageIo> image, std::optional<int> partition, Medium& out,
                const SiblingOpener& siblings) {
    const ProbeInput in{.partition = partition, .siblings = siblings};
    for (const ImageKind& kind : ImageKinds()) {
        const std::optional<int> probed = kind.probe(image, in, out);
        if (!probed) continue;
        if (*probed == 0) out.kind = &kind;
        return *probed;
    }
    return code::UnknownMedia;
}

int OpenMediumDrive(Medium medium, std::unique_ptr<Drive>& out) {
    return medium.kind->drive(std::move(medium.io), out);
}

}  // namespace plat::fat
