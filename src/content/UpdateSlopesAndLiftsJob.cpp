// The content build job: its construction and its two phases, StartLoad and FinishLoad.
#include "content/UpdateSlopesAndLiftsJob.h"

#include "engine/core/Engine.h"

namespace skimap {

UpdateSlopesAndLiftsJob::UpdateSlopesAndLiftsJob(engine::Engine& engine) : engine_(engine) {}

}  // namespace skimap
