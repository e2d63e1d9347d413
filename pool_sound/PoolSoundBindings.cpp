/*
 * Gives scripts two classes: the single resettable part and the list that drives many of them.
 */
#include "pool_sound/PoolSoundBindings.h"

#include "bind/ComponentClasses.h"
#include "pool_sound/RecyleInterface.h"
#include "pool_sound/RecyleObj.h"

void publishPoolSound(script::Runtime& rt) {
  // The lambdas call virtual methods, so a script holding a plain RecyleObj still reaches the
  // override of an animator or particle part.
  ComponentClasses::publish<RecyleObj>(rt, "RecyleObj", "A part reset when its object is reused.")
      .method("Reuse", [](RecyleObj& r) { r.Reuse(); }, {"Resets the part for reuse.", {}})
      .method("Recyle", [](RecyleObj& r) { r.Recyle(); }, {"Stills the part.", {}});
  // The count property is the length of the list, so entries whose part no longer exists are
  // included, although Reuse and Recyle skip them.
  ComponentClasses::publish<RecyleInterface>(rt, "RecyleInterface",
                                             "Resets the listed parts of a pooled object.")
      .method("Reuse", &RecyleInterface::Reuse, {"Calls Reuse on every listed part in order.", {}})
      .method("Recyle", &RecyleInterface::Recyle,
              {"Calls Recyle on every listed part in order.", {}})
      .field("recyleObjs", &RecyleInterface::recyleObjs,
             "The parts in the order they are reset. Reading gives a copy of the list; assign a "
             "whole list (a table or an array) to replace it.")
      .property(
          "count", [](const RecyleInterface& r) { return static_cast<int>(r.recyleObjs.size()); },
          "Number of listed parts.");
}
