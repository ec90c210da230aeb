/*
 * Picks the boot screen's built-in texts for the user's preferred locales. The table's locale tags
 * are offered to chooseLocale, which picks the best match, and fallbackLocale is used when nothing
 * matches. The matching row is then copied into a BootTexts.
 */
#include "ui/boot_texts.h"

#include <array>
#include <string_view>

#include "ui/localisation.h"

namespace nook::ui {

namespace {

// The views point at string literals, so the table can be constexpr; they become std::string only
// when returned.
struct Translation {
  std::string_view locale;
  std::string_view failed;
  std::string_view retry;
  std::string_view reload;
};

// The languages of the built-in bundle, English first as the fallback.
constexpr std::array<Translation, 9> translations{{
    {"en-US", "The game could not start.", "Try again", "Reload"},
    {"de-DE", "Das Spiel konnte nicht starten.", "Erneut versuchen", "Neu laden"},
    {"fr-FR", "Le jeu n'a pas pu démarrer.", "Réessayer", "Recharger"},
    {"es-ES", "No se pudo iniciar el juego.", "Reintentar", "Recargar"},
    {"it-IT", "Impossibile avviare il gioco.", "Riprova", "Ricarica"},
    {"nl-NL", "Het spel kon niet starten.", "Opnieuw proberen", "Opnieuw laden"},
    {"pl-PL", "Nie udało się uruchomić gry.", "Spróbuj ponownie", "Wczytaj ponownie"},
    {"pt-BR", "Não foi possível iniciar o jogo.", "Tentar de novo", "Recarregar"},
    {"ja-JP", "起動できませんでした。", "もう一度試す", "再読み込み"},
}};

}  // namespace

BootTexts bootTextsFor(const std::vector<std::string>& preferred) {
  std::vector<std::string> offered;
  for (const Translation& t : translations) offered.emplace_back(t.locale);
  const std::string chosen = chooseLocale(preferred, offered).value_or(std::string(fallbackLocale));
  for (const Translation& t : translations)
    if (t.locale == chosen) return BootTexts{std::string(t.failed), std::string(t.retry), std::string(t.reload)};
  // If the chosen tag names no row, the default BootTexts are returned, and they hold the English
  // texts.
  return {};
}

}  // namespace nook::ui
