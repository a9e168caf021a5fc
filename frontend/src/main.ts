import "./stile/caratteri.css";
import "./stile/base.css";

import { avviaPagina } from "./avvio";

avviaPagina();
