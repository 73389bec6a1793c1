#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/platform/Engine.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btActionInterface;
class btConvexShape;

namespace engine {

class Collider;
class ConfigurableJoint;
class RigidBody;

struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
};

// Where a shape swept along a line first touches something. `fraction` is the share of the way
// that can be travelled; the normal points from what was hit towards the swept shape.
struct SweepHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    float fraction = 1.f;
    Collider* collider = nullptr;
};

struct RaycastOptions {
    bool hitTriggers = false;
    const RigidBody* ignoreBody = nullptr;  // a vehicle's own wheels must not see its chassis
};

// The Bullet world of a run. It steps once per fixed step of scaled time, after the fixed-update
// callbacks, and then delivers trigger and collision events (docs/frame-order.md, "Physics
// contacts"). Colliders and bodies join and leave through their components; changes asked for
// while Bullet steps or while events are being delivered wait until both are over.
class PhysicsWorld : public EngineSystem {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The world of the running engine; null when physics is not installed.
    static PhysicsWorld* find();

    void fixedStep(float dt) override;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, const RaycastOptions& options = {});
    // Sweeps an upright convex shape (a walker's capsule) from one place to another, past
    // trigger volumes and the ignored body.
    bool sweep(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to,
               SweepHit& hit, const RaycastOptions& options = {});

    // How far (metres) the solid colliders of `body`, placed where its object and joints are
    // now, reach into other solid colliders beyond what `allowance` grants for each (0 when
    // clear; return infinity to ignore one). A kinematic arm asks before it moves a joint, so it
    // stops at the ground or a parked machine instead of passing through.
    float penetration(RigidBody& body,
                      const std::function<float(const Collider& other)>& allowance);

    // Things that act inside each Bullet step (vehicles).
    void addAction(btActionInterface* action);
    void removeAction(btActionInterface* action);

    // Applies joins, leaves and re-homing now (when Bullet is not busy).
    void flush();
    bool busy() const { return busy_; }
    std::size_t touchingPairCount() const { return pairs_.size(); }
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    // Component side.
    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c);
    void colliderChanged(Collider& c);
    void bodyEnabled(RigidBody& b);
    void bodyDisabled(RigidBody& b);
    void bodyChanged(RigidBody& b);
    void forget(Collider& c);
    void forget(RigidBody& b);
    void jointEnabled(ConfigurableJoint& j);
    void jointDisabled(ConfigurableJoint& j);
    void jointChanged(ConfigurableJoint& j);
    void forget(ConfigurableJoint& j);

    // The contact rules: which pairs Bullet tests at all.
    bool pairTested(const btCollisionObject* a, const btCollisionObject* b) const;

  private:
    class Dispatcher;
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct Event;

    void sweepDead();
    void place(Collider& c, RigidBody* owner);
    void unplace(Collider& c);
    void placeBody(RigidBody& b);
    void unplaceBody(RigidBody& b);
    void rebuildCompound(RigidBody& b);
    void placeJoints();
    bool jointWanted(ConfigurableJoint& j) const;
    void placeJoint(ConfigurableJoint& j);
    void unplaceJoint(ConfigurableJoint& j);
    void unplaceJointsOf(RigidBody& b);
    RigidBody* ownerOf(const Collider& c) const;
    void syncBody(RigidBody& b);
    void syncBeforeStep();
    void syncAfterStep();
    void collectContacts(std::vector<Event>& events);
    void deliver(std::vector<Event>& events);
    void purgePairsOf(std::uint64_t serial);
    Collider* colliderAt(const btCollisionObject* o, int childIndex) const;

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Collider*> colliders_;  // members: enabled and active
    std::vector<Collider*> placed_;     // in Bullet
    std::vector<RigidBody*> bodies_;
    std::vector<RigidBody*> placedBodies_;
    std::vector<ConfigurableJoint*> joints_;  // members: enabled and active
    std::vector<ConfigurableJoint*> placedJoints_;
    std::vector<btActionInterface*> pendingActionRemovals_;
    std::map<PairKey, Pair> pairs_;
    std::uint64_t nextSerial_ = 1;
    bool dirty_ = false;
    bool busy_ = false;
    bool measuring_ = false;
};

// Installs the physics of a run: the Bullet world as a system and service, and the terrain data
// loader. The app calls it once after making the engine; tests do the same.
PhysicsWorld& installPhysics(Engine& engine);

}  // namespace engine
