/*
 * Hands out draw pipelines by key and decides what to do when one is missing. A lookup tries the
 * last result, takes in what the workers have finished, then searches the map. On a miss it
 * returns the general form and queues the wanted one, or builds on the calling thread when there
 * is no general form to fall back on. pending_pipelines_ holds the keys that workers have and that
 * were not yet taken back, so that none is queued twice.
 */
#include "gpu/vulkan/pipelines/draw_pipelines.h"

#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {

using ps2host::Log;

DrawPipelines::DrawPipelines(Context& context)
    : context_(context),
      lists_active_(context.cache.has_files()),
      factory_(context),
      workers_(factory_, context.options) {
  // Queued first, so that the workers can start while this thread builds the general pipeline.
  if (lists_active_) QueueStartList();
  if (!MakeNow(KeyOnThisDevice({}, {}))) throw SetupError("vkCreateGraphicsPipelines failed");
  if (context.options.mesh_pipeline_test) TestMeshPipeline();
}

BakedPipelineKey DrawPipelines::KeyOnThisDevice(PipelineKey key, PipelineStates states) {
  return Canonical(StatesInPipelines ? Bake(key, states) : key.Word());
}

void DrawPipelines::QueueStartList() {
  std::vector<BakedPipelineKey> known = context_.cache.ReadList();
  for (const BakedPipelineKey key : known) context_.cache.KeepListed(key);
  // The extra keys are 32 bits wide and carry no states, so they name no pipeline where states are
  // baked.
  if (!StatesInPipelines) {
    const std::vector<u32>& extra = GetGpuSettings().extra_pipeline_keys;
    known.insert(known.end(), extra.begin(), extra.end());
  }

  // The general pipeline is made at once, multisampled ones when their sample count is known.
  std::vector<BakedPipelineKey> start_list;
  for (const BakedPipelineKey listed : known) {
    const BakedPipelineKey key = Canonical(listed);
    if (key == KeyOnThisDevice({}, {}) || KeyOf(key).multisampled) continue;
    // Different listed keys may share a canonical form; only the first gets through.
    if (pending_pipelines_.insert(key).second) start_list.push_back(key);
  }
  start_time_ = {};
  start_countdown_ = start_list.size();
  GetPipelineCounts().made = 0;
  GetPipelineCounts().wanted = start_list.size();
  QueueByGroups(start_list);
}

// The first key of each shader group goes ahead, so that the workers start on different shaders.
void DrawPipelines::QueueByGroups(const std::vector<BakedPipelineKey>& keys) {
  std::unordered_set<u32> groups;
  std::vector<BakedPipelineKey> later;
  for (const BakedPipelineKey key : keys) {
    // Keys of groups 1, 1, 2 are queued in the order 1, 2, 1.
    if (groups.insert(KeyOf(key).ShaderGroup()).second) {
      workers_.QueuePipeline(key, false);
    } else {
      later.push_back(key);
    }
  }
  for (const BakedPipelineKey key : later) workers_.QueuePipeline(key, false);
}

void DrawPipelines::TestMeshPipeline() const {
  const char* outcome = "no shaderCullDistance";
  if (shaders().Vertex(VertexKind::kRoom)) {
    const PipelineKey key{.vertex_kind = static_cast<u32>(VertexKind::kRoom)};
    // The factory is called directly, so the pipeline is destroyed right after the test and never
    // enters the map.
    outcome = factory_.CreatePipeline(KeyOnThisDevice(key, {})) ? "made" : "not made";
  }
  Log("[gpu] a mesh draw's pipeline: %s", outcome);
}

VkPipeline DrawPipelines::GetPipeline(PipelineKey key) { return Lookup(Canonical(key.Word())); }

VkPipeline DrawPipelines::GetBakedPipeline(PipelineKey key, PipelineStates states) {
  return Lookup(Canonical(Bake(key, states)));
}

VkPipeline DrawPipelines::Lookup(BakedPipelineKey wanted) {
  // While one key repeats, this skips the map and leaves worker results waiting. A draw served by
  // the general form does not get stuck here, since Find then records the general key and not the
  // wanted one.
  if (last_pipeline_ && wanted == last_key_) return last_pipeline_;
  if (workers_.HasResults()) AdoptWorkerPipelines();
  return Find(wanted);
}

VkPipeline DrawPipelines::Find(BakedPipelineKey key) {
  if (const auto found = pipelines_.find(key); found != pipelines_.end()) {
    last_key_ = key;
    return last_pipeline_ = found->second;
  }
  // A key equal to its general form has nothing to fall back on and goes to MakeNow, which also
  // ends the recursion.
  if (lists_active_ && key != GeneralForm(key)) {
    if (const VkPipeline general = Find(GeneralForm(key))) {
      if (pending_pipelines_.insert(key).second) workers_.QueuePipeline(key, true);
      return general;
    }
  }
  GetGpuWorkCounters().pipelines_waited_for.Add();
  return MakeNow(key);
}

VkPipeline DrawPipelines::MakeNow(BakedPipelineKey key) {
  const Stopwatch stopwatch;
  OwnedPipeline made = workers_.MakePipelineNow(key);
  if (!made) return VK_NULL_HANDLE;
  const VkPipeline pipeline = Store(key, std::move(made));
  if (!context_.options.pipeline_log) return pipeline;

  if (const auto states = StatesOf(key)) {
    Log("[gpu] pipeline %08X, states %02X, made in %.1f ms", KeyOf(key).Word(), states->Word(),
        stopwatch.Milliseconds());
  } else {
    Log("[gpu] pipeline %08X made in %.2f ms (%zu)", KeyOf(key).Word(), stopwatch.Milliseconds(),
        pipelines_.size());
  }
  return pipeline;
}

VkPipeline DrawPipelines::Store(BakedPipelineKey key, OwnedPipeline pipeline) {
  return StatesOf(key) ? StoreBakedPipeline(key, std::move(pipeline))
                       : StorePipeline(KeyOf(key), std::move(pipeline));
}

VkPipeline DrawPipelines::StorePipeline(PipelineKey key, OwnedPipeline pipeline) {
  context_.cache.KeepBuilt(key.Word());
  // If the key is already there, emplace leaves that pipeline in place and its handle is returned.
  return pipelines_.emplace(key.Word(), std::move(pipeline)).first->second;
}

VkPipeline DrawPipelines::StoreBakedPipeline(BakedPipelineKey key, OwnedPipeline pipeline) {
  context_.cache.KeepBuilt(key);
  return pipelines_.emplace(key, std::move(pipeline)).first->second;
}

void DrawPipelines::AdoptWorkerPipelines() {
  for (auto& [key, pipeline] : workers_.TakeResults()) {
    pending_pipelines_.erase(key);
    if (start_countdown_ != 0 && --start_countdown_ == 0) {
      Log("[gpu] the pipelines known from the start (the last runs', the game's) made ready in "
          "%.0f ms",
          start_time_.Milliseconds());
    }
    // A draw may have built the same pipeline while the worker did. The one in the map may be in
    // recorded commands, so it stays and the worker's is destroyed.
    if (!pipeline || pipelines_.contains(key)) continue;
    Store(key, std::move(pipeline));
    if (context_.options.pipeline_log && !StatesInPipelines) {
      Log("[gpu] pipeline %08X made by the worker (%zu)", KeyOf(key).Word(), pipelines_.size());
    }
  }
}

void DrawPipelines::SetSamples(u32 samples) {
  // A key says that it is multisampled but not with how many samples, so what was built or queued
  // for the old count has to go before the new one is set.
  workers_.CancelMultisampled();
  std::erase_if(pipelines_, [](const auto& entry) { return KeyOf(entry.first).multisampled; });
  std::erase_if(pending_pipelines_, [](auto key) { return KeyOf(key).multisampled; });
  // This may be the handle of a pipeline just erased.
  last_pipeline_ = VK_NULL_HANDLE;
  factory_.SetSamples(samples);
  if (samples < 2 || !lists_active_) return;

  std::vector<BakedPipelineKey> keys;
  for (const BakedPipelineKey key : context_.cache.saved_keys()) {
    if (KeyOf(key).multisampled) keys.push_back(key);
  }
  // Marked as pending, so that a draw that wants one of them does not queue it again.
  pending_pipelines_.insert(keys.begin(), keys.end());
  QueueByGroups(keys);
}

}  // namespace ps2gpu::vulkan
