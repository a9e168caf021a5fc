import "./stile/caratteri.css";
import "./stile/base.css";
import "./stile/documento.css";

import { avviaPagina } from "./avvio";

avviaPagina();
