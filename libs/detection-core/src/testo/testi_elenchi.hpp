#pragma once
// The texts of the compiled-in word lists, laid out as indented lines grouped by language
// (the layout carries no meaning: the lists are split on white space). Read only by
// elenchi_parole.cpp, which builds the lookup structures from them.
#include <string_view>

namespace velocarta::testo::testi_elenchi {

// PARTICELLE_NOME
inline constexpr std::string_view testo_particelle_nome = R"(
    von van de di du del della dal da zu der den le la
)";
// ETICHETTE_NOME
inline constexpr std::string_view testo_etichette_nome = R"(
    person personen personne persona name vorname nachname familienname rufname nom prénom
    prenom nome cognome debtor creditor ultimate
)";
// TITOLI
inline constexpr std::string_view testo_titoli = R"(
    herr herrn hr frau fr fräulein fraulein dr drmed prof med iur lic dipl ing m mme mlle me
    monsieur madame mademoiselle mr mrs ms sig signor signora signori dott dottssa avv
    avvocato geom arch rag
)";
// PAROLE_FUNZIONE_DE
inline constexpr std::string_view testo_parole_funzione_de = R"(
    der die das den dem des ein eine einen einem einer eines und oder sowie mit bei für an
    in im am auf aus nach vom zur zum
    le la les l un une et ou ni avec par pour sur sous dans au aux
    il lo gli i uno una e ed o con per tra fra su nel nella
)";
// CARICHE_PUBBLICHE
inline constexpr std::string_view testo_cariche_pubbliche = R"(
    mun on onorevole préfet préfète prefetto prefetta gemeinderat gemeinderätin stadtrat
    stadträtin gemeindeammann collega jur mesdames messieurs mesdemoiselles
)";
// ETICHETTE_MODULO
inline constexpr std::string_view testo_etichette_modulo = R"(
    azienda ditta societa indirizzo firma data luogo telefono cellulare email e-mail fax
    localita citta nascita professione domicilio nazionalita
    unternehmen betrieb adresse anschrift unterschrift datum ort telefon mobil handy strasse
    plz wohnort geburtsdatum geburtsort beruf staatsangehorigkeit zivilstand
    entreprise societe signature date lieu telephone portable courriel localite naissance
    nationalite
    company address place phone mobile city birth occupation
    nomi cognomi noms prenoms vornamen nachnamen photo foto avs ahv
)";
// PROFESSIONI
inline constexpr std::string_view testo_professioni = R"(
    rechtsanwalt rechtsanwältin fürsprecher fürsprecherin notar notarin richter richterin
    oberrichter oberrichterin präsident präsidentin vizepräsident gerichtsschreiber
    gerichtsschreiberin kläger klägerin beklagte beklagter beklagten gesuchsteller
    gesuchstellerin gesuchsgegner gesuchsgegnerin gesuchstellers gesuchsgegners
    berufungskläger berufungsklägerin berufungsbeklagte beschwerdeführer beschwerdeführerin
    beschwerdegegner mieter mieterin vermieter vermieterin arbeitnehmer arbeitnehmerin
    arbeitgeber schuldner schuldnerin gläubiger gläubigerin erblasser erblasserin erben
    antragsteller antragstellerin zeuge zeugin verfasser absender empfänger mann kind sohn
    tochter vater mutter ehemann ehefrau eltern bruder schwester direktor direktorin leiter
    leiterin sekretär sekretärin geschäftsführer geschäftsführerin inhaber inhaberin
    vertreter vertreterin mitarbeiter mitarbeiterin sachbearbeiter sachbearbeiterin
    président présidente vice juge greffier greffière avocat avocate maître notaire
    demandeur demanderesse défendeur défenderesse recourant recourante intimé intimée
    appelant appelante locataire bailleur bailleresse employeur employé employée débiteur
    créancier héritier héritiers défunt défunte directeur directrice secrétaire requérant
    requérante témoin mandataire homme femme enfant fils fille père mère époux épouse
    conseiller conseillère syndic municipal
    presidente vicepresidente giudice cancelliere avvocatessa notaio ricorrente resistente
    appellante appellato locatore locatario conduttore datore lavoratore debitore creditore
    erede eredi defunto defunta direttore segretario segretaria richiedente testimone
    mandatario uomo donna figlio figlia padre madre marito moglie consigliere consigliera
    sindaco municipale
    cognome nome domicilio nato nata geb née
)";
// RUOLI_PARTE
inline constexpr std::string_view testo_ruoli_parte = R"(
    istante istanti richiedente richiedenti proprietario proprietaria proprietari debitore
    debitrice debitrice debitori creditore creditrice creditori convenuto convenuta
    convenuti attore attrice attori ricorrente ricorrenti resistente resistenti opponente
    opponenti intimato intimata intimati esecutato esecutata esecutati locatore locatrice
    locatori conduttore conduttrice conduttori committente committenti acquirente acquirenti
    venditore venditrice venditori appellante appellanti appellato appellata notificato
    gesuchsteller gesuchsteller gesuchstellerin antragsteller antragstellerin bauherr
    bauherrin bauherrschaft eigentumer eigentumerin grundeigentumer grundeigentumerin
    schuldner schuldnerin glaubiger glaubigerin klager klagerin beklagter beklagte
    beschwerdefuhrer beschwerdefuhrerin beschwerdegegner beschwerdegegnerin gesuchsgegner
    mieter mieterin vermieter vermieterin kaufer kauferin verkaufer verkauferin rekurrent
    rekurrentin einsprecher einsprecherin betriebener betriebene
    requerant requerante requerants proprietaire proprietaires debiteur debiteurs creancier
    creanciere creanciers demandeur demanderesse defendeur defenderesse recourant recourante
    recourants intime intimee locataire locataires bailleur bailleresse acheteur acheteuse
    vendeur vendeuse opposant opposante poursuivi poursuivie poursuivant poursuivante maitre
)";
// AUTORITA
inline constexpr std::string_view testo_autorita = R"(
    comune comuni municipio municipale cantone cantoni stato stati confederazione ufficio
    uffici tribunale tribunali pretura repubblica dipartimento consiglio patriziato
    patriziati consorzio consorzi fondazione fondazioni associazione associazioni parrocchia
    parrocchie diocesi societa banca banche cassa cassa assicurazione assicurazioni
    assicurazioni studio azienda ditta impresa istituto ente enti scuola scuole ospedale
    servizio servizi federale cantonale
    gemeinde gemeinden stadt kanton kantone staat bund amt amter gericht kirche
    kirchgemeinde pfarrei genossenschaft stiftung verein bank versicherung gesellschaft
    firma unternehmen schule spital dienst
    commune communes canton cantons etat confederation office tribunal ville paroisse
    bourgeoisie fondation association assurance banque societe entreprise etablissement
    ecole hopital service republique departement
    turismo tourismus tourisme suisse schweiz svizzera svizzero swiss helvetia natura hotel
    albergo immobiliare immobilien immobilier versicherungen assurances fondo fonds pensione
    pension casa fratelli freres posta post poste cooperativa coop ristorante restaurant
    garage autorimessa officina costruzioni edilizia gestioni gestione credit credito kredit
    holding gruppo group piano
    communaute communautes comunione comunita condominio gemeinschaft copropriete
    coproprietes coproprietaire coproprietaires stockwerkeigentumer wohnungseigentumer
    erbengemeinschaft hoirie hoiries ppe
)";

}  // namespace velocarta::testo::testi_elenchi
