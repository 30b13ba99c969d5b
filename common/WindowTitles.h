#pragma once

// The domain window's title, which pictures of the domain bear as their title too.
inline constexpr char kDomainWindowTitle[] = "Vordane, Z-plane";
