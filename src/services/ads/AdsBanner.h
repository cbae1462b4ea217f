// The banner: created for its ad unit at the bottom centre on black, shown once when the
// network is ready and never hidden.
#pragma once

#include <string>

namespace tenfold {

class AdNetwork;

class AdsBanner {
public:
    explicit AdsBanner(AdNetwork& network);
    ~AdsBanner();

    std::string bannerAdUnitId;

    void Init();
    void Show();

private:
    AdNetwork& network_;
    bool subscribed_ = false;
};

}  // namespace tenfold
