/*
 * Keeps a Bullet world in step with the scene's colliders, bodies and joints, and reports contacts
 * back to components. Enable, disable and change calls edit the membership lists and set dirty_;
 * flush() then makes Bullet match, removing what is stale before it places colliders, compounds
 * and finally joints. flush() does nothing while busy_ is set, so changes made during a step wait
 * for the flush at its end. A step copies scene poses into Bullet, simulates, copies dynamic
 * bodies back and delivers events. A collider gets a new serial at each placement, and recorded
 * pairs and events use it to notice that a collider has left or been replaced.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/type_ptr.hpp>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/TerrainAssets.h"

namespace engine {
namespace {

// Tags on Bullet objects so a contact can be traced back to its collider.
constexpr int kStandaloneCollider = 1;
constexpr int kBodyCompound = 2;

// Contact points further apart than this are Bullet's look-ahead, not a touch.
constexpr float kTouchDistance = 0.005f;

// Scale is left out because a Bullet transform is rigid; the scale goes into the shapes instead,
// through makeShape().
glm::mat4 poseOf(const Transform& t) {
    return glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
}

// The translation is applied inside the rotated frame, so the centre turns with the object. A
// centre of (0, 1, 0) at scale 2 lies 2 units along the object's own Y axis.
glm::mat4 colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return glm::translate(poseOf(t), c.center * t.lossyScale());
}

// Bullet puts a body's origin at its centre of mass. syncAfterStep() and placeJoint() take the
// same offset off again, so the three must change together.
glm::mat4 bodyFrame(const RigidBody& b) {
    return glm::translate(poseOf(b.transform()), b.centerOfMass);
}

// glm and Bullet's OpenGL format are both column-major, so the 16 floats pass straight through.
// This relies on btScalar being float.
btTransform toBtTransform(const glm::mat4& m) {
    btTransform t;
    t.setFromOpenGLMatrix(glm::value_ptr(m));
    return t;
}

glm::mat4 toMat(const btTransform& t) {
    glm::mat4 m;
    t.getOpenGLMatrix(glm::value_ptr(m));
    return m;
}

// Removes the first match and keeps the order of the rest; an item that is not in the list is
// ignored.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

}  // namespace

// Bullet asks this before testing a pair of objects whose boxes overlap; the game's contact
// rules decide, not Bullet's own (which skips every pair without a dynamic body).
class PhysicsWorld::Dispatcher : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return world_.pairTested(a, b);
    }

  private:
    const PhysicsWorld& world_;
};

// The serials are those the colliders had when the event was collected. deliver() compares them
// with the current ones and drops the event if either collider has left or been placed anew since.
struct PhysicsWorld::Event {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Collider* a;
    Collider* b;
    std::uint64_t serialA, serialB;
    std::vector<ContactPoint> contacts;  // as seen from a
};

SceneObject& Collision::object() const {
    return collider->object();
}

// The dispatcher gets a reference to a world that is still being built. It only stores it here and
// calls pairTested() later, when Bullet tests pairs.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<Dispatcher>(config_.get(), *this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
    world_->setGravity(btVector3(0.f, -9.81f, 0.f));
    // Static colliders sleep and get a new box only when game code moves them; a level has
    // hundreds of them and they hardly ever move.
    world_->setForceUpdateAllAabbs(false);
}

// Joints go before the bodies they hold, and colliders before the bodies whose compounds contain
// them. Whatever outlives the world is left with a null world_ and member_ false.
PhysicsWorld::~PhysicsWorld() {
    engine_.removeSystem(this);
    // unplaceJoint() erases the joint from placedJoints_, which is what ends this loop. The two
    // loops like it below work the same way.
    while (!placedJoints_.empty())
        unplaceJoint(*placedJoints_.back());
    for (ConfigurableJoint* j : joints_)
        j->world_ = nullptr, j->member_ = false;
    while (!placed_.empty())
        unplace(*placed_.back());
    while (!placedBodies_.empty())
        unplaceBody(*placedBodies_.back());
    for (Collider* c : colliders_)
        c->world_ = nullptr, c->member_ = false;
    for (RigidBody* b : bodies_)
        b->world_ = nullptr, b->member_ = false;
}

// Returns null when no engine exists, so the caller has to check.
PhysicsWorld* PhysicsWorld::find() {
    return Engine::exists() ? Engine::current().service<PhysicsWorld>() : nullptr;
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(world_->getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    world_->setGravity(toBt(g));
    for (RigidBody* b : placedBodies_) {
        if (b->useGravity && !b->isKinematic)
            b->bullet().setGravity(toBt(g));
    }
}

// ---- membership -------------------------------------------------------------------------------

void PhysicsWorld::colliderEnabled(Collider& c) {
    if (c.member_)
        return;
    c.member_ = true;
    c.world_ = this;
    colliders_.push_back(&c);
    // Only marks the work: the collider enters Bullet at the next flush, which a step or a query
    // brings about.
    dirty_ = true;
}

void PhysicsWorld::colliderDisabled(Collider& c) {
    if (!c.member_)
        return;
    c.member_ = false;
    eraseOne(colliders_, &c);
    // No event names it from now on, even before Bullet lets go of it.
    if (c.serial_)
        purgePairsOf(c.serial_);
    // Serial 0 means gone. collectContacts() skips such a collider, deliver() drops its pending
    // events, and flush() takes it out of Bullet.
    c.serial_ = 0;
    dirty_ = true;
    flush();
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (!c.member_)
        return;
    // With its pairs forgotten, a touch that is still going on raises no exit and is reported as a
    // new enter once the collider has been placed again.
    if (c.serial_)
        purgePairsOf(c.serial_);
    c.serial_ = 0;
    c.placedScale_ = glm::vec3(-1.f);  // forces a new placement
    dirty_ = true;
    flush();
}

void PhysicsWorld::bodyEnabled(RigidBody& b) {
    if (b.member_)
        return;
    b.member_ = true;
    b.world_ = this;
    bodies_.push_back(&b);
    // The next flush also moves the colliders on and below this object over to it: ownerOf() no
    // longer matches their body_, which makes them stale.
    dirty_ = true;
}

void PhysicsWorld::bodyDisabled(RigidBody& b) {
    if (!b.member_)
        return;
    b.member_ = false;
    eraseOne(bodies_, &b);
    // Its colliders leave with it: whatever they touched hears no exit.
    for (Collider* c : placed_) {
        if (c->body_ == &b && c->serial_) {
            purgePairsOf(c->serial_);
            // This also makes flush() take the collider out and, if it is still enabled, place it
            // again under a body further up or as a static one.
            c->serial_ = 0;
        }
    }
    dirty_ = true;
    flush();
}

void PhysicsWorld::bodyChanged(RigidBody& b) {
    if (!b.member_)
        return;
    // Leads to a full rebuildCompound(), which also applies the mass properties and the centre of
    // mass again.
    b.compoundDirty_ = true;
    dirty_ = true;
    flush();
}

// During a step colliderDisabled() leaves the collider inside Bullet until the closing flush. Here
// it is taken out at once even then, before world_ is cleared.
void PhysicsWorld::forget(Collider& c) {
    colliderDisabled(c);
    if (c.placed_)
        unplace(c);
    c.world_ = nullptr;
}

// Outside a step the flush in bodyDisabled() has already done this work. The explicit calls matter
// when that flush was held back by busy_.
void PhysicsWorld::forget(RigidBody& b) {
    bodyDisabled(b);
    unplaceJointsOf(b);
    // A copy is walked because unplace() erases from placed_. As member_ is already false,
    // unplace() does not rebuild the compound for each collider it removes.
    for (Collider* c : std::vector<Collider*>(placed_)) {
        if (c->body_ == &b)
            unplace(*c);
    }
    if (b.inBullet_)
        unplaceBody(b);
    b.world_ = nullptr;
}

void PhysicsWorld::jointEnabled(ConfigurableJoint& j) {
    if (j.member_)
        return;
    j.member_ = true;
    j.world_ = this;
    joints_.push_back(&j);
    dirty_ = true;
    flush();
}

// Bullet lets go of the joint at the next point where it is not stepping; the bodies it held
// stay where they are.
void PhysicsWorld::jointDisabled(ConfigurableJoint& j) {
    if (!j.member_)
        return;
    j.member_ = false;
    eraseOne(joints_, &j);
    dirty_ = true;
    flush();
}

void PhysicsWorld::jointChanged(ConfigurableJoint& j) {
    // Clearing framesTaken_ makes placeJoints() take the joint out and put it back with frames
    // measured from the poses of that moment.
    if (j.inWorld())
        j.framesTaken_ = false;
    dirty_ = true;
    flush();
}

void PhysicsWorld::forget(ConfigurableJoint& j) {
    jointDisabled(j);
    if (j.inWorld())
        unplaceJoint(j);
    j.world_ = nullptr;
}

// The serial can be either half of the key, so the whole map is searched. The pairs vanish
// silently, without an exit event.
void PhysicsWorld::purgePairsOf(std::uint64_t serial) {
    std::erase_if(pairs_, [serial](const auto& kv) {
        return kv.first.first == serial || kv.first.second == serial;
    });
}

// Objects destroyed in this frame are gone for physics at once, although their components hear
// onDisable only at the end of the frame.
void PhysicsWorld::sweepDead() {
    // Copies are walked here and below because each disable call erases from the member list.
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        if (!c->alive())
            colliderDisabled(*c);
    }
    for (RigidBody* b : std::vector<RigidBody*>(bodies_)) {
        if (!b->alive())
            bodyDisabled(*b);
    }
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(joints_)) {
        if (!j->alive())
            jointDisabled(*j);
    }
}

// ---- placing things in Bullet -------------------------------------------------------------------

RigidBody* PhysicsWorld::ownerOf(const Collider& c) const {
    // Looks from the collider's own object upwards, so the nearest body wins. A disabled or dying
    // body is passed over in favour of one further up, and null means the collider is static.
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* b = dynamic_cast<RigidBody*>(component.get());
            if (b && b->member_ && b->alive())
                return b;
        }
    }
    return nullptr;
}

void PhysicsWorld::flush() {
    // When busy_ holds the work back, dirty_ stays set, so the flush that ends fixedStep() picks
    // it up.
    if (busy_ || !dirty_)
        return;
    // Cleared before the work, not after it: unplacing a solid collider or a joint sets it again,
    // and then the next flush makes one more pass.
    dirty_ = false;
    for (btActionInterface* a : pendingActionRemovals_)
        world_->removeAction(a);
    pendingActionRemovals_.clear();

    for (RigidBody* b : std::vector<RigidBody*>(placedBodies_)) {
        if (!b->member_)
            unplaceBody(*b);
    }
    for (Collider* c : std::vector<Collider*>(placed_)) {
        // Apart from membership, a new owner or a flipped trigger flag needs another kind of
        // Bullet object, and a new scale needs a new shape. Each is handled by taking the collider
        // out here and placing it again below.
        const bool stale = !c->member_ || c->serial_ == 0 || c->body_ != ownerOf(*c) ||
                           c->placedAsTrigger_ != c->isTrigger ||
                           c->placedScale_ != c->transform().lossyScale();
        if (stale)
            unplace(*c);
    }
    // Marks newcomers so that the rebuild loop adds them to Bullet even if they have no solid
    // colliders.
    for (RigidBody* b : bodies_) {
        if (!b->inBullet_)
            b->compoundDirty_ = true;
    }
    for (Collider* c : colliders_) {
        if (!c->placed_)
            place(*c, ownerOf(*c));
    }
    // Comes after the placing loop, where place() only queues solids on their body. One rebuild
    // thus covers all the colliders just queued for it.
    for (RigidBody* b : bodies_) {
        if (b->compoundDirty_)
            rebuildCompound(*b);
    }
    // Has to be last, because jointWanted() asks for bodies that are already in Bullet.
    placeJoints();
}

void PhysicsWorld::place(Collider& c, RigidBody* owner) {
    c.placedScale_ = c.transform().lossyScale();
    c.shape_ = c.makeShape(c.placedScale_);
    c.body_ = owner;
    c.placedAsTrigger_ = c.isTrigger;
    // Serials count upwards and are not reused, so a collider that is placed again is a new one to
    // the pair map and to pending events.
    c.serial_ = nextSerial_++;
    c.placed_ = true;
    placed_.push_back(&c);
    // A solid collider of a body becomes a child of its compound, which rebuildCompound() adds
    // later. A trigger stays a separate object even under a body, so the compound holds solids
    // only.
    if (owner && !c.isTrigger) {
        owner->solids_.push_back(&c);
        owner->compoundDirty_ = true;
        return;
    }
    c.standalone_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.standalone_;
    o.setCollisionShape(c.shape_.get());
    o.setFriction(c.friction);
    c.lastPose_ = colliderPose(c);
    o.setWorldTransform(toBtTransform(c.lastPose_));
    // A trigger under a body is kinematic because syncBeforeStep() moves it along with the scene.
    // Without an owner the collider is static.
    int flags =
        owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setUserPointer(&c);
    o.setUserIndex(kStandaloneCollider);
    // Static colliders never meet each other; everything that moves meets everything.
    const int group = owner ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    // The XOR clears the static bit from the full mask, which keeps two static colliders from
    // being paired.
    const int mask = owner ? btBroadphaseProxy::AllFilter
                           : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    world_->addCollisionObject(&o, group, mask);
    // Bullet does not refresh the box of a sleeping object, as the constructor turned forced
    // updates off. syncBeforeStep() updates it by hand after a move.
    if (!owner)
        o.setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::unplace(Collider& c) {
    if (c.serial_)
        purgePairsOf(c.serial_);
    c.serial_ = 0;
    if (c.standalone_) {
        world_->removeCollisionObject(c.standalone_.get());
        c.standalone_.reset();
    } else if (c.body_) {
        eraseOne(c.body_->solids_, &c);
        c.body_->compoundDirty_ = true;
        dirty_ = true;  // the body's compound still points at this shape
        // Must come before shape_.reset(): the old compound holds a bare pointer to this shape,
        // and the rebuild replaces it with one that lacks it.
        if (c.body_->inBullet_ && c.body_->member_)
            rebuildCompound(*c.body_);
    }
    c.shape_.reset();
    c.body_ = nullptr;
    c.childIndex_ = -1;
    c.placed_ = false;
    eraseOne(placed_, &c);
}

// Makes a new compound from solids_, taking the body out of Bullet's world first and adding it
// back at the end, so that its box is worked out from the new shape. Also serves as the first
// placement of a body.
void PhysicsWorld::rebuildCompound(RigidBody& b) {
    if (b.inBullet_) {
        // unplaceJoint() sets dirty_, so the joints return through placeJoints(), either at the
        // end of the running flush or in the next one.
        unplaceJointsOf(b);  // Bullet must never solve a joint on a body outside its world
        world_->removeRigidBody(b.body_.get());
    }
    auto compound = std::make_unique<btCompoundShape>();
    const glm::mat4 frame = bodyFrame(b);
    const glm::mat4 toBody = glm::inverse(frame);
    for (std::size_t i = 0; i < b.solids_.size(); ++i) {
        Collider& c = *b.solids_[i];
        // For a child of a compound lastPose_ is relative to the body's frame, while for a
        // standalone collider it is a world pose. syncBody() and syncBeforeStep() each compare
        // with their own kind.
        c.lastPose_ = toBody * colliderPose(c);
        compound->addChildShape(toBtTransform(c.lastPose_), c.shape_.get());
        // Equals the position in solids_. syncBody() uses it to move the child and colliderAt() to
        // find the collider, so both orders must stay the same.
        c.childIndex_ = static_cast<int>(i);
    }
    btRigidBody& body = *b.body_;
    body.setCollisionShape(b.solids_.empty() ? b.emptyShape_.get() : compound.get());
    // The previous compound is destroyed here, after the body has been pointed at its new shape.
    b.compound_ = std::move(compound);
    body.setWorldTransform(toBtTransform(frame));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    // Keeps syncBody() from taking the pose just set for a move by game code.
    b.lastWrittenPose_ = poseOf(b.transform());
    b.applyMassProperties();
    body.setUserPointer(&b);
    body.setUserIndex(kBodyCompound);
    body.setActivationState(DISABLE_DEACTIVATION);
    world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Adding a body makes Bullet give it the world's gravity, so the override has to follow
    // addRigidBody().
    if (!b.useGravity || b.isKinematic)
        body.setGravity(btVector3(0, 0, 0));
    // inBullet_ still tells whether the body was in before this rebuild, so only a newcomer joins
    // the list.
    if (!b.inBullet_)
        placedBodies_.push_back(&b);
    b.inBullet_ = true;
    b.compoundDirty_ = false;
}

void PhysicsWorld::placeBody(RigidBody& b) {
    rebuildCompound(b);
}

void PhysicsWorld::unplaceBody(RigidBody& b) {
    unplaceJointsOf(b);
    if (b.inBullet_)
        world_->removeRigidBody(b.body_.get());
    b.inBullet_ = false;
    b.compoundDirty_ = true;
    eraseOne(placedBodies_, &b);
    // The body outlives its compound, so it is switched to the empty shape before the compound is
    // freed.
    b.body_->setCollisionShape(b.emptyShape_.get());
    b.compound_.reset();
}

// ---- joints -------------------------------------------------------------------------------------

// A joint is in Bullet exactly while it is a member and both of its bodies are: a joint whose
// connected body was wired but has gone holds nothing, rather than pinning its body to the world.
bool PhysicsWorld::jointWanted(ConfigurableJoint& j) const {
    if (!j.member_ || !j.alive())
        return false;
    auto placedHere = [](const RigidBody* b) { return b && b->member_ && b->inBullet_; };
    if (!placedHere(j.ownBody()))
        return false;
    RigidBody* other = j.connectedBody.get();
    if (j.connectedBody.wasSet() && !placedHere(other))
        return false;
    // A null other passes this test: a joint that was never wired holds its body to the world. One
    // wired to its own body is not placed.
    return other != j.ownBody();
}

void PhysicsWorld::placeJoints() {
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(placedJoints_)) {
        // The constraint is tied to the bodies it was built with, so a rewired connectedBody calls
        // for a new one.
        const bool same = j->placedB_ == j->ownBody() && j->placedA_ == j->connectedBody.get();
        if (!same || !j->framesTaken_ || !jointWanted(*j))
            unplaceJoint(*j);
    }
    for (ConfigurableJoint* j : joints_) {
        if (!j->inWorld() && jointWanted(*j))
            placeJoint(*j);
    }
}

namespace {

// The joint's own frame in the world: at its anchor, its X along the hinge's axis.
glm::mat4 jointPose(const ConfigurableJoint& j) {
    const Transform& t = j.transform();
    // An axis shorter than 1e-6 cannot be normalised reliably, so X takes its place.
    const glm::vec3 axis =
        glm::length(j.axis) > 1e-6f ? glm::normalize(j.axis) : glm::vec3(1, 0, 0);
    // The shortest turn that brings X onto the axis. For an axis of (0, 1, 0) it is a quarter turn
    // around Z.
    const glm::quat turn(glm::vec3(1, 0, 0), axis);
    return glm::translate(glm::mat4(1.f), t.transformPoint(j.anchor)) *
           glm::mat4_cast(t.rotation() * turn);
}

}  // namespace

// Bullet's body A is the connected body (or its fixed world body), B the joint's own, so the
// hinge's angle reads as the turn of this object against what it hangs on.
void PhysicsWorld::placeJoint(ConfigurableJoint& j) {
    RigidBody* own = j.ownBody();
    RigidBody* other = j.connectedBody.get();
    // The frames outlive a removal, such as the one during a compound rebuild. Measuring them
    // again in mid-swing would make the present angle the new zero.
    if (!j.framesTaken_ || j.framesFor_ != other) {
        const glm::mat4 pose = jointPose(j);
        j.frameOnB_ = glm::inverse(poseOf(own->transform())) * pose;
        j.frameOnA_ = other ? glm::inverse(poseOf(other->transform())) * pose : pose;
        j.framesTaken_ = true;
        j.framesFor_ = other;
    }
    // The stored frames are relative to the object's origin, but Bullet counts from the centre of
    // mass. An anchor at height 1 on a body whose centre of mass is at 0.25 ends up at 0.75.
    auto inBody = [](const RigidBody* b, const glm::mat4& onObject) {
        return toBtTransform(b ? glm::translate(glm::mat4(1.f), -b->centerOfMass) * onObject
                               : onObject);
    };
    btRigidBody& a = other ? other->bullet() : btTypedConstraint::getFixedBody();
    j.constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(
        a, own->bullet(), inBody(other, j.frameOnA_), inBody(own, j.frameOnB_), RO_XYZ);
    j.applyLimits();
    j.placedA_ = other;
    j.placedB_ = own;
    // Bullet's flag means that the linked bodies do not collide, hence the negation. pairTested()
    // sees the result through checkCollideWith().
    world_->addConstraint(j.constraint_.get(), !j.enableCollision);
    placedJoints_.push_back(&j);
}

void PhysicsWorld::unplaceJoint(ConfigurableJoint& j) {
    if (!j.constraint_)
        return;
    world_->removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.placedA_ = nullptr;
    j.placedB_ = nullptr;
    eraseOne(placedJoints_, &j);
    dirty_ = true;  // placed again once both bodies are back
}

void PhysicsWorld::unplaceJointsOf(RigidBody& b) {
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(placedJoints_)) {
        if (j->touches(b))
            unplaceJoint(*j);
    }
}

void PhysicsWorld::addAction(btActionInterface* action) {
    eraseOne(pendingActionRemovals_, action);
    world_->addAction(action);
}

void PhysicsWorld::removeAction(btActionInterface* action) {
    // Bullet may be walking its list of actions during a step, so the removal is queued and
    // flush() carries it out.
    if (busy_) {
        pendingActionRemovals_.push_back(action);
        dirty_ = true;
        return;
    }
    world_->removeAction(action);
}

// ---- the contact rules --------------------------------------------------------------------------

bool PhysicsWorld::pairTested(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        RigidBody* body = nullptr;
        bool trigger = false;
    };
    // An object with neither tag yields an empty side, which counts as something static.
    auto sideOf = [](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kStandaloneCollider) {
            auto* c = static_cast<Collider*>(o->getUserPointer());
            s.body = c->attachedRigidbody();
            s.trigger = c->isTrigger;
        } else if (o->getUserIndex() == kBodyCompound) {
            s.body = static_cast<RigidBody*>(o->getUserPointer());
        }
        return s;
    };
    const Side sa = sideOf(a);
    const Side sb = sideOf(b);
    // At least one side has to belong to a body, so a static trigger and a static collider are not
    // tested against each other.
    if (!sa.body && !sb.body)
        return false;
    // A body's own trigger and its compound share the body, and so do two of its triggers; they do
    // not meet.
    if (sa.body == sb.body)
        return false;
    // Two bodies held by a joint meet only when the joint asks for it.
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a))
        return false;
    // Triggers are tested even between kinematic bodies, or against static colliders if a body is
    // on one side.
    if (measuring_ || sa.trigger || sb.trigger)
        return true;
    auto dynamic = [](const Side& s) { return s.body && !s.body->isKinematic; };
    if (dynamic(sa) || dynamic(sb))
        return true;
    // What is left is a kinematic body against a static collider or another kinematic body. It is
    // tested only if one of the bodies has contactsWhenKinematic set.
    auto asks = [](const Side& s) { return s.body && s.body->contactsWhenKinematic; };
    return asks(sa) || asks(sb);
}

// ---- stepping -----------------------------------------------------------------------------------

void PhysicsWorld::fixedStep(float dt) {
    sweepDead();
    flush();
    syncBeforeStep();
    // Stays set through delivery, so a handler that disables or changes something leaves Bullet
    // alone until the flush after the last event.
    busy_ = true;
    // With zero substeps Bullet advances by exactly dt in one step and carries no remainder over
    // to the next call.
    world_->stepSimulation(dt, 0, dt);
    syncAfterStep();
    std::vector<Event> events;
    collectContacts(events);
    deliver(events);
    busy_ = false;
    flush();
}

void PhysicsWorld::syncBody(RigidBody& b) {
    btRigidBody& body = b.bullet();
    // Game code may have set the field itself instead of calling setKinematic().
    if (b.isKinematic != body.isKinematicObject())
        b.applyMassProperties();
    // The comparison below is exact on purpose: lastWrittenPose_ also came from poseOf(), so an
    // unmoved object gives the same numbers. A small tolerance would swallow slow moves.
    const glm::mat4 pose = poseOf(b.transform());
    if (b.isKinematic) {
        body.setWorldTransform(toBtTransform(bodyFrame(b)));
    } else if (pose != b.lastWrittenPose_) {
        // Game code moved the object: the body jumps there.
        body.setWorldTransform(toBtTransform(bodyFrame(b)));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        b.lastWrittenPose_ = pose;
    }
    // Colliders on moving joints below the body (an arm, a bucket) follow their joints.
    if (b.solids_.empty())
        return;
    const glm::mat4 toBody = glm::inverse(bodyFrame(b));
    bool moved = false;
    for (Collider* c : b.solids_) {
        const glm::mat4 rel = toBody * colliderPose(*c);
        if (rel == c->lastPose_)
            continue;
        c->lastPose_ = rel;
        // The false puts off recomputing the compound's box, which is done once after the loop if
        // anything moved.
        b.compound_->updateChildTransform(c->childIndex_, toBtTransform(rel), false);
        moved = true;
    }
    if (moved)
        b.compound_->recalculateLocalAabb();
}

void PhysicsWorld::syncBeforeStep() {
    for (RigidBody* b : placedBodies_)
        syncBody(*b);
    for (Collider* c : placed_) {
        if (!c->standalone_)
            continue;
        const glm::mat4 pose = colliderPose(*c);
        if (pose == c->lastPose_)
            continue;
        c->lastPose_ = pose;
        c->standalone_->setWorldTransform(toBtTransform(pose));
        // A static collider sleeps, so its box is refreshed by hand. A trigger that belongs to a
        // body is kinematic and is left to the step.
        if (!c->body_)
            world_->updateSingleAabb(c->standalone_.get());
    }
}

namespace {

int depthOf(const SceneObject& o) {
    int depth = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        ++depth;
    return depth;
}

}  // namespace

// Parents first: a body that hangs on a moving body (a chassis on its joint) is written after
// the one that carries it, so neither looks moved by game code at the next step.
void PhysicsWorld::syncAfterStep() {
    std::vector<RigidBody*> order(placedBodies_);
    std::stable_sort(order.begin(), order.end(), [](const RigidBody* a, const RigidBody* b) {
        return depthOf(a->object()) < depthOf(b->object());
    });
    for (RigidBody* b : order) {
        // A kinematic body is driven by its transform in syncBody(), so nothing is written back.
        if (b->isKinematic)
            continue;
        const glm::mat4 object = toMat(b->bullet().getWorldTransform()) *
                                 glm::translate(glm::mat4(1.f), -b->centerOfMass);
        Transform& t = b->transform();
        t.setPositionAndRotation(glm::vec3(object[3]), glm::normalize(glm::quat_cast(object)));
        // Stores the pose as poseOf() reads it back, not as it was written, so that rounding on
        // the way cannot pass for a move by game code.
        b->lastWrittenPose_ = poseOf(t);
    }
}

Collider* PhysicsWorld::colliderAt(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kStandaloneCollider)
        return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyCompound)
        return nullptr;
    const auto& solids = static_cast<RigidBody*>(o->getUserPointer())->solids_;
    // With a single solid the index adds nothing, so a contact or hit without a usable child index
    // still finds its collider. With three solids an index of -1 gives null.
    if (solids.size() == 1)
        return solids.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(solids.size()))
        return nullptr;
    return solids[childIndex];
}

void PhysicsWorld::collectContacts(std::vector<Event>& events) {
    struct Touch {
        Collider* a;
        Collider* b;
        std::vector<ContactPoint> points;
    };
    // Gathers the points of a pair under one key, even if Bullet spreads them over several
    // manifolds or lists the two sides in either order.
    std::map<PairKey, Touch> touching;
    std::vector<PairKey> order;  // first-touch order keeps the events deterministic
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance)
                continue;
            Collider* c0 = colliderAt(m->getBody0(), pt.m_index0);
            Collider* c1 = colliderAt(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || !c0->serial_ || !c1->serial_)
                continue;
            ContactPoint cp;
            cp.point = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = toGlm(pt.m_normalWorldOnB);  // from c1 towards c0
            cp.separation = pt.getDistance();
            // The lower serial goes first, so a pair has one key whatever order Bullet uses:
            // serials 7 and 3 give {3, 7}. The normal is flipped along with the swap and thus
            // points from b towards a.
            if (c0->serial_ > c1->serial_) {
                std::swap(c0, c1);
                cp.normal = -cp.normal;
            }
            const PairKey key{c0->serial_, c1->serial_};
            auto [it, fresh] = touching.try_emplace(key, Touch{c0, c1, {}});
            if (fresh)
                order.push_back(key);
            it->second.points.push_back(cp);
        }
    }
    // Exits first, so a body that leaves one volume and enters the next is counted in order.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (touching.count(it->first)) {
            ++it;
            continue;
        }
        // A solid pair that comes apart is dropped without an event; only triggers report exits.
        if (it->second.trigger) {
            events.push_back({Event::TriggerExit,
                              it->second.a,
                              it->second.b,
                              it->first.first,
                              it->first.second,
                              {}});
        }
        it = pairs_.erase(it);
    }
    for (const PairKey& key : order) {
        // A pair already known is still touching, so an enter event is raised only in the step
        // where the touch begins.
        if (pairs_.count(key))
            continue;
        Touch& t = touching[key];
        const bool trigger = t.a->isTrigger || t.b->isTrigger;
        pairs_[key] = Pair{t.a, t.b, trigger};
        events.push_back({trigger ? Event::TriggerEnter : Event::CollisionEnter, t.a, t.b,
                          key.first, key.second,
                          trigger ? std::vector<ContactPoint>{} : std::move(t.points)});
    }
}

namespace {

// The components that hear about a collider's contacts: those of its own object and of the
// object that holds its rigid body, enabled ones only.
template <class F>
void forEachListener(Collider& c, F&& call) {
    // Collected as Refs before the first call, because a handler may destroy a component or change
    // the lists. Each one is looked up again just before its turn.
    std::vector<Ref<Component>> listeners;
    auto gather = [&](SceneObject& o) {
        for (const auto& comp : o.components())
            listeners.emplace_back(comp.get());
    };
    gather(c.object());
    if (RigidBody* b = c.attachedRigidbody(); b && &b->object() != &c.object())
        gather(b->object());
    for (auto& ref : listeners) {
        Component* comp = ref.get();
        if (comp && comp->isActiveAndEnabled())
            call(*comp);
    }
}

}  // namespace

void PhysicsWorld::deliver(std::vector<Event>& events) {
    for (Event& e : events) {
        // Checked again before the second side, because a handler on the first side may have
        // disabled or changed either collider.
        auto valid = [&] { return e.a->serial_ == e.serialA && e.b->serial_ == e.serialB; };
        for (int side = 0; side < 2; ++side) {
            if (!valid())
                break;
            Collider& self = side == 0 ? *e.a : *e.b;
            Collider& other = side == 0 ? *e.b : *e.a;
            switch (e.kind) {
                case Event::TriggerEnter:
                    forEachListener(self, [&](Component& c) { c.onTriggerEnter(other); });
                    break;
                case Event::TriggerExit:
                    forEachListener(self, [&](Component& c) { c.onTriggerExit(other); });
                    break;
                case Event::CollisionEnter: {
                    Collision collision;
                    collision.collider = &other;
                    collision.rigidbody = other.attachedRigidbody();
                    collision.contacts = e.contacts;
                    // The stored normals are as seen from a, so b gets them reversed.
                    if (side == 1) {
                        for (auto& p : collision.contacts)
                            p.normal = -p.normal;
                    }
                    const glm::vec3 vSelf = self.attachedRigidbody()
                                                ? self.attachedRigidbody()->velocity()
                                                : glm::vec3(0);
                    const glm::vec3 vOther =
                        collision.rigidbody ? collision.rigidbody->velocity() : glm::vec3(0);
                    // The other's velocity as seen from self: with self at 3 and other at -2 along
                    // an axis, the result is -5.
                    collision.relativeVelocity = vOther - vSelf;
                    forEachListener(self, [&](Component& c) { c.onCollisionEnter(collision); });
                    break;
                }
            }
        }
    }
}

// ---- queries ------------------------------------------------------------------------------------

namespace {

// What a ray or a sweep may stop at: our colliders, triggers only when asked, never the ignored
// body.
bool solidFor(const btCollisionObject* o, const RaycastOptions& options) {
    if (o->getUserIndex() == kStandaloneCollider) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (c->isTrigger && !options.hitTriggers)
            return false;
        return !(options.ignoreBody && c->attachedRigidbody() == options.ignoreBody);
    }
    // A compound contains no triggers, so only the ignored body has to be ruled out.
    if (o->getUserIndex() == kBodyCompound)
        return o->getUserPointer() != options.ignoreBody;
    return false;
}

// The closest hit of a ray or a sweep among what it may stop at, with the compound child hit.
template <class Closest, class Local>
struct ClosestSolid : Closest {
    ClosestSolid(const btVector3& from, const btVector3& to, const RaycastOptions& options)
        : Closest(from, to), options(options) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!solidFor(o, options))
            return false;
        return Closest::needsCollision(proxy);
    }

    btScalar addSingleResult(Local& r, bool normalInWorldSpace) override {
        // For a compound Bullet passes the child's number in m_triangleIndex. It is kept next to
        // the closest hit so that colliderAt() can name the collider.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return Closest::addSingleResult(r, normalInWorldSpace);
    }

    // Only a reference, so the options must outlive the callback.
    const RaycastOptions& options;
    int childIndex = -1;
};

using ClosestHit =
    ClosestSolid<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using ClosestSweep = ClosestSolid<btCollisionWorld::ClosestConvexResultCallback,
                                  btCollisionWorld::LocalConvexResult>;

}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, const RaycastOptions& options) {
    flush();
    const glm::vec3 dir = glm::normalize(direction);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * maxDistance);
    ClosestHit callback(from, to, options);
    world_->rayTest(from, to, callback);
    // A miss leaves hit as it was, whereas sweep() clears it first.
    if (!callback.hasHit())
        return false;
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = toGlm(callback.m_hitNormalWorld);
    // The fraction runs from 0 to 1 along the ray: 0.2 with a maxDistance of 50 gives 10.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.collider = colliderAt(callback.m_collisionObject, callback.childIndex);
    return true;
}

bool PhysicsWorld::sweep(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to,
                         SweepHit& hit, const RaycastOptions& options) {
    flush();
    hit = SweepHit{};
    // A sweep of no length reports no hit, even if the shape already overlaps something.
    if (from == to)
        return false;
    // Both ends have the identity rotation, so the shape is moved without being turned.
    const btTransform start(btQuaternion::getIdentity(), toBt(from));
    const btTransform end(btQuaternion::getIdentity(), toBt(to));
    ClosestSweep callback(start.getOrigin(), end.getOrigin(), options);
    world_->convexSweepTest(&shape, start, end, callback, 0.f);
    if (!callback.hasHit())
        return false;
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(callback.m_hitNormalWorld));
    hit.fraction = callback.m_closestHitFraction;
    hit.collider = colliderAt(callback.m_hitCollisionObject, callback.childIndex);
    return true;
}

namespace {

// Every point where the body reaches into another solid collider, as deep as it reaches.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject* self,
             const std::function<float(const Collider& other)>& allowance,
             std::function<Collider*(const btCollisionObject*, int)> colliderAt)
        : self(self), allowance(allowance), colliderAt(std::move(colliderAt)) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        const bool selfIsA = a->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = selfIsA ? b : a;
        Collider* c = colliderAt(other->getCollisionObject(), selfIsA ? indexB : indexA);
        // Bullet's distance is negative inside an overlap, so the sign is turned to get a depth.
        const float depth = -cp.getDistance();
        // Only what exceeds the allowance counts: a depth of 0.05 with 0.02 allowed gives 0.03. A
        // smaller overlap turns negative and loses to the initial 0.
        if (c && !c->isTrigger && depth > 0.f)
            deepest = std::max(deepest, depth - allowance(*c));
        return 0;
    }

    const btCollisionObject* self;
    const std::function<float(const Collider&)>& allowance;
    std::function<Collider*(const btCollisionObject*, int)> colliderAt;
    float deepest = 0.f;
};

}  // namespace

float PhysicsWorld::penetration(RigidBody& body,
                                const std::function<float(const Collider& other)>& allowance) {
    // During a step flush() would do nothing and the pose must not be touched, so the answer is 0.
    if (busy_)
        return 0.f;
    flush();
    if (!body.inBullet_ || body.solids_.empty())
        return 0.f;
    // Measures the body where the scene has it now. Only this body is brought up to date; the
    // others stand where Bullet last had them.
    syncBody(body);
    Overlaps overlaps(&body.bullet(), allowance,
                      [this](const btCollisionObject* o, int i) { return colliderAt(o, i); });
    // Bullet asks the contact rules below whether to look at a pair; a measurement looks at all.
    measuring_ = true;
    world_->contactTest(&body.bullet(), overlaps);
    measuring_ = false;
    return overlaps.deepest;
}

// The engine's service entry has to keep its share of the world, as the local one ends on return.
// addSystem() gets a bare pointer, which the destructor withdraws through removeSystem().
PhysicsWorld& installPhysics(Engine& engine) {
    auto world = std::make_shared<PhysicsWorld>(engine);
    engine.setService<PhysicsWorld>(world);
    engine.addSystem(world.get());
    registerTerrainAssets(engine);
    return *world;
}

}  // namespace engine
