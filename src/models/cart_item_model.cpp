#include "models/cart_item_model.h"
