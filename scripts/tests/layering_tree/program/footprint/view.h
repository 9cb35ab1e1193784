// A view.
#pragma once
