// The event bus, the single-instance bases and the message router's reset on scene unload.
#include "core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/application_start.h"
#include "core/message_router.h"
#include "core/singleton.h"
#include "core_fixture.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "support/test_world.h"

using plv::EventDispatcher;
using plv::EventID;

namespace {

class Bus : public ::testing::Test {
 protected:
  test::TestWorld world{test::Quiet()};
  void SwitchScene(const std::string& name) {
    eng::SceneManager::RegisterScene(name, [] {});
    eng::SceneManager::LoadScene(name);
    world.StepFrames(2);
  }
};

TEST_F(Bus, ChainRunsInOrderAndRemoveTakesTheLastOccurrence) {
  std::string calls;
  auto a = plv::MakeListener([&](const std::any&) { calls += "A"; });
  auto b = plv::MakeListener([&](const std::any&) { calls += "B"; });
  auto* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::CHANGE_LANGUAGE, a);
  bus->RegisterListener(EventID::CHANGE_LANGUAGE, b);
  bus->PostEvent(EventID::CHANGE_LANGUAGE);
  EXPECT_EQ(calls, "AB");
  bus->RemoveListener(EventID::CHANGE_LANGUAGE, a);
  bus->PostEvent(EventID::CHANGE_LANGUAGE);
  EXPECT_EQ(calls, "ABB");
  bus->RemoveListener(EventID::CHANGE_LANGUAGE, b);
  EXPECT_EQ(bus->ListenerCount(EventID::CHANGE_LANGUAGE), 0);  // the entry stays
  bus->PostEvent(EventID::CHANGE_LANGUAGE);
  EXPECT_EQ(calls, "ABB");
  EXPECT_EQ(bus->ListenerCount(EventID::CHANGE_LANGUAGE), -1);  // and goes with the next post
}

TEST_F(Bus, TwiceRegisteredRunsTwiceAndRemovingOneLeavesOne) {
  int n = 0;
  auto a = plv::MakeListener([&](const std::any&) { ++n; });
  auto* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::HINT_ITEM_CHANGED, a);
  bus->RegisterListener(EventID::HINT_ITEM_CHANGED, a);
  bus->PostEvent(EventID::HINT_ITEM_CHANGED);
  EXPECT_EQ(n, 2);
  bus->RemoveListener(EventID::HINT_ITEM_CHANGED, a);
  bus->RemoveListener(EventID::CHANGE_COIN, a);  // no entry: nothing happens
  bus->PostEvent(EventID::HINT_ITEM_CHANGED);
  EXPECT_EQ(n, 3);
}

TEST_F(Bus, SharedValuesAreOneKey) {
  int n = 0;
  EventDispatcher::Instance()->RegisterListener(EventID::CAT_MOVE_ON_BOARD_BEGIN,
                                                plv::MakeListener([&](const std::any&) { ++n; }));
  EventDispatcher::Instance()->PostEvent(EventID::PLAYER_DEAD);
  EXPECT_EQ(n, 1);
}

TEST_F(Bus, MadeOnFirstUseOnceAndPostingWithoutListenersIsSafe) {
  EXPECT_FALSE(EventDispatcher::HasInstance());
  EventDispatcher::Instance()->PostEvent(EventID::HINT_ITEM_CHANGED);
  EXPECT_TRUE(EventDispatcher::HasInstance());
  EXPECT_EQ(EventDispatcher::Instance(), EventDispatcher::Instance());
  std::vector<eng::GameObject*> all;
  eng::detail::CollectObjects(all, true);
  int buses = 0;
  for (auto* o : all)
    if (o->name == "Singleton - EventDispatcher") ++buses;
  EXPECT_EQ(buses, 1);
}

TEST_F(Bus, AFailingListenerStopsThePostAndReachesThePoster) {
  std::string calls;
  auto* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::NONE, plv::MakeListener([&](const std::any&) { calls += "A"; }));
  bus->RegisterListener(EventID::NONE,
                        plv::MakeListener([&](const std::any&) { throw std::runtime_error("bad"); }));
  bus->RegisterListener(EventID::NONE, plv::MakeListener([&](const std::any&) { calls += "C"; }));
  EXPECT_THROW(bus->PostEvent(EventID::NONE), std::runtime_error);
  EXPECT_EQ(calls, "A");
}

TEST_F(Bus, ASecondBusIsRemovedWithItsLogLineAndTheFirstKeepsItsListeners) {
  int n = 0;
  auto* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::CHANGE_COIN, plv::MakeListener([&](const std::any&) { ++n; }));
  eng::LogCapture log;
  auto* extra = eng::GameObject::Create("Extra bus");
  extra->AddComponent<EventDispatcher>();
  EXPECT_TRUE(
      log.Contains("An instance of EventDispatcher already exist : Singleton - EventDispatcher So destroy "
                   "this instance : Extra bus"));
  world.StepFrames(1);
  EXPECT_EQ(EventDispatcher::Instance(), bus);
  bus->PostEvent(EventID::CHANGE_COIN);
  EXPECT_EQ(n, 1);
}

TEST_F(Bus, ListenersDoNotOutliveTheirScene) {
  int n = 0;
  SwitchScene("CoreBusA");
  EventDispatcher::Instance()->RegisterListener(EventID::CHANGE_LANGUAGE,
                                                plv::MakeListener([&](const std::any&) { ++n; }));
  SwitchScene("CoreBusB");
  EventDispatcher::Instance()->PostEvent(EventID::CHANGE_LANGUAGE);
  EXPECT_EQ(n, 0);
}

TEST_F(Bus, RouterAndPerSceneServicesResetWhenASceneUnloads) {
  plv::ApplicationStart::ResetForTests();
  plv::ApplicationStart::RegisterSceneEvent();
  int handled = 0;
  plv::GameUtils::AddHandler<int>([&](const int& v) { handled += v; });
  plv::GameUtils::RaiseMessage(2);
  EXPECT_EQ(handled, 2);
  struct PerScene {};
  plv::ServiceRegistry::Get().Register(std::make_shared<PerScene>(), false);
  SwitchScene("CoreRouterA");
  plv::GameUtils::RaiseMessage(5);
  EXPECT_EQ(handled, 2);  // the handler went with the scene
  EXPECT_FALSE(plv::ServiceRegistry::Get().Resolve<PerScene>());
  EXPECT_TRUE(plv::ServiceRegistry::Get().Resolve<plv::MessageRouter>());  // the router stays
  auto subscription = plv::GameUtils::AsObservable<int>().Subscribe([&](const int& v) { handled += v; });
  plv::GameUtils::RaiseMessage(1);
  subscription.Dispose();
  plv::GameUtils::RaiseMessage(1);
  EXPECT_EQ(handled, 3);
  plv::ApplicationStart::ResetForTests();
}

class Manager : public plv::Singleton<Manager> {
 public:
  int awakes = 0;

 protected:
  void OnAwake() override { ++awakes; }
};

TEST_F(Bus, SingletonKeepsTheFirstAndDestroysLaterCopies) {
  auto* first = eng::GameObject::Create("First")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
  auto* secondObject = eng::GameObject::Create("Second");
  auto* second = secondObject->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(second->awakes, 0);
  EXPECT_TRUE(secondObject->IsDestroyed());  // at once, not at the end of the frame
  eng::Destroy(first->gameObject());
  EXPECT_EQ(Manager::Instance(), nullptr);
  world.StepFrames(1);
  auto* third = eng::GameObject::Create("Third")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), third);
}

TEST_F(Bus, SingletonSurvivesScenesOnlyWhenAskedAndARoot) {
  auto* keptObject = eng::GameObject::Create("Kept");
  keptObject->SetActive(false);
  auto* kept = keptObject->AddComponent<Manager>();
  kept->m_KeepAcrossScenes = true;
  keptObject->SetActive(true);  // Awake now, with the flag set as the scene data would
  SwitchScene("CoreSingletonA");
  EXPECT_EQ(Manager::Instance(), kept);
  eng::Destroy(keptObject);
  world.StepFrames(1);
  auto* plain = eng::GameObject::Create("Plain")->AddComponent<Manager>();
  SwitchScene("CoreSingletonB");
  EXPECT_EQ(Manager::Instance(), nullptr);
  (void)plain;
}

// A service started once is the one every later caller reaches, with its state, across scene
// changes and a whole engine restart (services outlive every scene).
TEST(SingletonClass, OneInstanceForTheRun) {
  struct Service {
    int inits = 0, value = 0;
    void Init() { ++inits; }
  };
  Service* started = nullptr;
  {
    test::TestWorld world(test::Quiet());
    started = &plv::ApplicationStart::RegisterService<Service>();
    started->value = 4;
    eng::SceneManager::RegisterScene("CoreSingletonService", [] {});
    eng::SceneManager::LoadScene("CoreSingletonService");
    world.StepFrames(2);
    EXPECT_EQ(&plv::SingletonClass<Service>::Instance(), started);
  }
  test::TestWorld again(test::Quiet());
  Service& later = plv::SingletonClass<Service>::Instance();
  EXPECT_EQ(&later, started);
  EXPECT_EQ(later.value, 4);
  EXPECT_EQ(later.inits, 1) << "started once";
}

}  // namespace
