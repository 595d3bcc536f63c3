#include "platform/media/medium_probe.h"

namespace plat::fat {

dos::Result ProbeMedium(std::shared_ptr<ImageIo> image, std::optional<int> partition, Medium& out,
                        const SiblingOpener& siblings) {
    const ProbeInput in{.partition = partition, .siblings = siblings};
    for (const ImageKind& kind : ImageKinds()) {
        const std::optional<dos::Result> probed = kind.probe(image, in, out);
        if (!probed) continue;
        if (!Failed(*probed)) out.kind = &kind;
        return *probed;
    }
    return dos::Result::UnknownMedia;
}

dos::Result OpenMediumDrive(Medium medium, std::unique_ptr<Drive>& out) {
    return medium.kind->drive(std::move(medium.io), out);
}

}  // namespace plat::fat
