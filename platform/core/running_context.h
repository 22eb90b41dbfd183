#pragma once
// The scope that makes an engine context the running one (engine::Running()).

namespace engine {

class EngineContext;

/// Makes `context` the running one for its lifetime (the app, a frame, a test harness); when
/// it ends, the one made running before it runs again (scopes may end in any order).
class RunningContext {
 public:
  explicit RunningContext(EngineContext& context);
  ~RunningContext();
  RunningContext(const RunningContext&) = delete;
  RunningContext& operator=(const RunningContext&) = delete;

 private:
  EngineContext* context_;
};

}  // namespace engine
