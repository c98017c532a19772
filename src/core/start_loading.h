// A stand-alone boot screen: fills its bar while "GamePlay" loads with its activation held,
// lets the scene in after 3 s (or once the first app-open advertisement has shown), and
// cycles its "LOADING" dots every second. The game's own first scene does not hold it.
#pragma once
#include <string>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class StartLoading : public eng::Component {
 public:
  eng::Ref<eng::Image> progressBar;
  eng::Ref<eng::Text> txtLoading;
  double timePassed = 0;

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Routine ChangeScene();
  eng::Routine LoadingText();
};

}  // namespace plv
