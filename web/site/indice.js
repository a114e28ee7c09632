// The index page's script: only the service worker's registration
// (web/site/instalavel.js).

import { registra } from './instalavel.js';

registra();
