#include "engine/scene.h"

namespace engine {

Scene::~Scene() {
  for (auto& object : objects_) object->destroyed_ = true;
  pendingDestroy_ = true;
  FlushDestroyed();
}

GameObject& Scene::CreateObject(std::string name) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  return *objects_.back();
}

void Scene::Destroy(GameObject& object) {
  if (&object.scene_ != this || object.destroyed_) return;
  object.destroyed_ = true;
  pendingDestroy_ = true;
  if (runDepth_ == 0) FlushDestroyed();
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& object : objects_)
    if (!object->destroyed_ && object->name_ == name) return object.get();
  return nullptr;
}

std::size_t Scene::ObjectCount() const {
  std::size_t n = 0;
  for (const auto& object : objects_) n += object->destroyed_ ? 0 : 1;
  return n;
}

void Scene::Tick() {
  Run(Phase::Tick);
}

void Scene::Frame() {
  Run(Phase::Frame);
}

void Scene::Run(Phase phase) {
  ++runDepth_;
  // Indices, not iterators: calls may append objects and components. Only those that existed
  // when the pass began are called in it.
  const std::size_t objectCount = objects_.size();
  for (std::size_t i = 0; i < objectCount; ++i) {
    GameObject& object = *objects_[i];
    const std::size_t componentCount = object.components_.size();
    for (std::size_t j = 0; j < componentCount; ++j) {
      // A component may destroy or deactivate its own object.
      if (object.destroyed_ || !object.active_) break;
      Component& component = *object.components_[j];
      if (!component.started_) {
        component.started_ = true;
        component.Start();
        if (object.destroyed_ || !object.active_) break;
      }
      if (phase == Phase::Tick)
        component.FixedUpdate();
      else
        component.Update();
    }
  }
  --runDepth_;
  if (runDepth_ == 0 && pendingDestroy_) FlushDestroyed();
}

void Scene::FlushDestroyed() {
  // OnDestroy may create or destroy further objects; the calls stay deferred until all
  // pending ones have been told.
  ++runDepth_;
  while (pendingDestroy_) {
    pendingDestroy_ = false;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      GameObject& object = *objects_[i];
      if (!object.destroyed_ || object.components_.empty()) continue;
      for (std::size_t j = 0; j < object.components_.size(); ++j)
        object.components_[j]->OnDestroy();
      // Marks it as told; the components go with the object below.
      object.components_.clear();
    }
  }
  --runDepth_;
  std::erase_if(objects_, [](const auto& object) { return object->destroyed_; });
}

}  // namespace engine
