# The one place where the maker's outside addresses and advertising unit ids are set.
# Override any of them at configure time with -D<NAME>=<value>.
set(ORVANDEL_SITE_HOST "https://orvandel.app" CACHE STRING "The maker's website (help pages live under it)")
set(ORVANDEL_STORE_URL "https://play.google.com/store/apps/details?id=app.orvandel" CACHE STRING "The app's store page")
set(ORVANDEL_FACEBOOK_URL "https://www.facebook.com/orvandelapp" CACHE STRING "The maker's Facebook page")
set(ORVANDEL_INSTAGRAM_URL "https://www.instagram.com/orvandelapp" CACHE STRING "The maker's Instagram profile")
set(ORVANDEL_TWITTER_URL "https://twitter.com/orvandelapp" CACHE STRING "The maker's Twitter profile")
set(ORVANDEL_YOUTUBE_URL "https://www.youtube.com/@orvandelapp" CACHE STRING "The maker's YouTube channel")
set(ORVANDEL_BANNER_AD_UNIT "ca-app-pub-5310957728341062/4819035527" CACHE STRING "Banner ad unit id")
set(ORVANDEL_INTERSTITIAL_AD_UNIT "ca-app-pub-5310957728341062/7361904288" CACHE STRING "Interstitial ad unit id")
# The desktop has no ad network: its advertising service shows the app's own house ads only
# when this is ON. Off, every banner and interstitial request is answered as failed, so the
# app asks for them at the same moments and nothing is shown.
option(ORVANDEL_HOUSE_ADS "Show the app's own house advertisements on the desktop" OFF)
