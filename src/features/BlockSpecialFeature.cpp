#include "features/BlockSpecialFeature.h"

namespace tenfold {

void BlockSpecialFeature::Execute(CollectFeatureType /*type*/, eng::Vec2 /*coord*/) {
    // The feature effects arrive with the features subsystem.
}

}  // namespace tenfold
