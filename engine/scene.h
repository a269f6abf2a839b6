#pragma once
// Scene objects carrying components. The scene calls every component of every active object
// once per fixed tick (FixedUpdate) and once per drawn frame (Update), in creation order.
// Objects created during a call join the calls from the next pass on; objects destroyed
// during a call are skipped at once and removed when the pass ends.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// Behaviour attached to a scene object. Override the calls that are needed.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Once, as soon as the component has been added to its object.
  virtual void Awake() {}
  // Once, just before its first FixedUpdate or Update (whichever comes first).
  virtual void Start() {}
  // Every fixed 16 ms logic tick.
  virtual void FixedUpdate() {}
  // Every drawn frame.
  virtual void Update() {}
  // Once, when its object is destroyed or the scene ends.
  virtual void OnDestroy() {}

  // The object this component is attached to.
  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool started_ = false;
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // An inactive object's components get no calls (their Start waits until it is active).
  bool ActiveSelf() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  // True once Scene::Destroy was called for this object (it may still be in memory until the
  // running pass ends).
  bool IsDestroyed() const { return destroyed_; }
  Scene& GetScene() const { return scene_; }

  // Creates a T from `args`, attaches it and calls its Awake; answers the new component.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must be a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    component->owner_ = this;
    components_.push_back(std::move(component));
    ref.Awake();
    return ref;
  }

  // The first component of type T (or derived from it); nullptr when there is none.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
  }

 private:
  friend class Scene;
  GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

  Scene& scene_;
  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

class Scene {
 public:
  Scene() = default;
  // Destroys every object, calling OnDestroy in creation order.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new, active, empty object; the reference stays valid until the object is destroyed.
  GameObject& CreateObject(std::string name);
  // Destroys an object: OnDestroy of its components, then it is freed. During a Tick or
  // Frame this happens when the pass ends; the object gets no further calls meanwhile.
  void Destroy(GameObject& object);
  // The first live object with this name, or nullptr.
  GameObject* Find(std::string_view name) const;
  // Number of live (not destroyed) objects.
  std::size_t ObjectCount() const;

  // One fixed logic step: Start where due, then FixedUpdate, for every active object.
  void Tick();
  // One drawn frame: Start where due, then Update, for every active object.
  void Frame();

 private:
  enum class Phase { Tick, Frame };
  void Run(Phase phase);
  void FlushDestroyed();

  std::vector<std::unique_ptr<GameObject>> objects_;
  int runDepth_ = 0;
  bool pendingDestroy_ = false;
};

}  // namespace engine
