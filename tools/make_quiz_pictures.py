#!/usr/bin/env python3
"""Draws the lamp quiz's pictures: the rule pictures of the mistakes review (assets/Rules/),
and the hint pages and stress stories of the quiz screen (assets/Sprites/Quiz/). Text is set in
DejaVu Sans; a vowel followed by U+0301 is drawn in the accent colour with a stress mark over it.
The results are committed; run again only to change them: python3 tools/make_quiz_pictures.py"""
import os
import subprocess
import sys

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    # Debian's package installs for the system's interpreter; run the script again under it.
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends",
                           "python3-pil", "fonts-dejavu-core"], check=True, env=env)
    if sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
FONTS = "/usr/share/fonts/truetype/dejavu"
STRESS = "\u0301"

PAPER = (250, 246, 235, 255)
INK = (40, 44, 60, 255)
TITLE = (30, 80, 150, 255)
ACCENT = (200, 40, 40, 255)
RULE = (200, 190, 165, 255)


def font(size, bold=False):
    return ImageFont.truetype(os.path.join(FONTS, "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"), size)


def plain(text):
    return text.replace(STRESS, "")


def wrap(text, fnt, width):
    """Lines of at most `width` pixels, broken at spaces."""
    lines, line = [], ""
    for word in text.split(" "):
        trial = word if not line else line + " " + word
        if fnt.getlength(plain(trial)) <= width or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def draw_line(draw, x, y, text, fnt, colour):
    """One line; a letter followed by the stress mark is drawn in the accent colour, marked."""
    i = 0
    while i < len(text):
        ch = text[i]
        stressed = i + 1 < len(text) and text[i + 1] == STRESS
        w = fnt.getlength(ch)
        draw.text((x, y), ch, font=fnt, fill=ACCENT if stressed else colour)
        if stressed:
            size = fnt.size
            top = y + size * 0.08
            draw.line([(x + w * 0.42, top + size * 0.16), (x + w * 0.72, top - size * 0.08)],
                      fill=ACCENT, width=max(2, size // 12))
            i += 1
        x += w
        i += 1


class Page:
    """A picture built top to bottom: a title, then paragraphs, bullets and separators."""

    def __init__(self, width, margin=40):
        self.width, self.margin = width, margin
        self.items = []

    def title(self, text):
        self.items.append(("text", text, font(40, True), TITLE, 0, 22))

    def para(self, text, size=28, indent=0, colour=INK, gap=12):
        self.items.append(("text", text, font(size), colour, indent, gap))

    def bullet(self, text, size=28):
        self.items.append(("text", "• " + text, font(size), INK, 0, 8))

    def words(self, words, size=30):
        for w in words:
            self.items.append(("text", w, font(size, True), INK, 40, 4))
        self.items.append(("space", 14))

    def rule(self):
        self.items.append(("rule",))

    def save(self, path, min_height=0):
        inner = self.width - 2 * self.margin
        # Lay out first, so the picture is exactly as tall as its text.
        placed, y = [], self.margin
        for item in self.items:
            if item[0] == "text":
                _, text, fnt, colour, indent, gap = item
                for line in wrap(text, fnt, inner - indent):
                    placed.append(("text", self.margin + indent, y, line, fnt, colour))
                    y += int(fnt.size * 1.35)
                y += gap
            elif item[0] == "space":
                y += item[1]
            else:
                placed.append(("rule", y + 8))
                y += 24
        height = max(min_height, y + self.margin)
        img = Image.new("RGBA", (self.width, height), PAPER)
        draw = ImageDraw.Draw(img)
        draw.rectangle([0, 0, self.width - 1, height - 1], outline=RULE, width=4)
        for p in placed:
            if p[0] == "text":
                draw_line(draw, p[1], p[2], p[3], p[4], p[5])
            else:
                draw.line([(self.margin, p[1]), (self.width - self.margin, p[1])], fill=RULE, width=2)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        img.save(path, optimize=True)


def rules():
    out = os.path.join(ROOT, "Rules")

    p = Page(860)  # the tall one: the popup scrolls it
    p.title("Наголос")
    p.para("Наголос — це виділення голосом одного складу в слові. У завданнях наголошений "
           "голосний позначають знаком над ним: вимо́га.")
    p.para("Запам'ятай, де наголос у цих словах.", colour=TITLE)
    p.rule()
    p.para("На першому складі:", size=30, colour=TITLE)
    p.words(["о́лень", "ви́падок", "дя́кувати", "по́гляд", "ка́мінь", "по́друга", "за́гадка",
             "ко́лесо", "ще́лепа"])
    p.para("Усередині слова:", size=30, colour=TITLE)
    p.words(["вимо́га", "завда́ння", "чита́ння", "сере́дина", "гурто́житок", "нена́висть",
             "одина́дцять", "понеді́лок"])
    p.para("На останньому складі:", size=30, colour=TITLE)
    p.words(["вітчи́м", "дочка́", "кропива́", "русло́", "катало́г", "кіломе́тр", "псевдоні́м",
             "предме́т", "фарту́х"])
    p.rule()
    p.para("Порада: вимов слово вголос у реченні. Коли сумніваєшся, перевір за словником "
           "наголосів.")
    p.save(os.path.join(out, "stress.png"))

    p = Page(860)
    p.title("Апостроф")
    p.para("Апостроф пишемо перед я, ю, є, ї:")
    p.bullet("після б, п, в, м, ф, коли перед ними в корені немає іншого приголосного "
             "(крім р): п'ять, м'ясо;")
    p.bullet("після р у кінці складу: бур'ян, пір'я;")
    p.bullet("після префіксів і першої частини слова, що закінчуються на приголосний: "
             "з'єднати, об'єкт.")
    p.rule()
    p.para("Апостроф не пишемо:")
    p.bullet("коли перед губним є інший приголосний кореня: цвях, свято, тьмяний;")
    p.bullet("коли р не в кінці складу: рясний.")
    p.save(os.path.join(out, "apostrophe.png"))

    p = Page(860)
    p.title("Префікси пре-, при-, прі-")
    p.bullet("Пре- означає дуже велику ознаку (можна замінити словом «дуже»): "
             "прекрасний, премудрий.")
    p.bullet("При- означає наближення, приєднання, розташування поруч: приїхати, пришкільний.")
    p.bullet("Прі- пишемо лише в кількох словах, де воно під наголосом: прізвище, прірва.")
    p.save(os.path.join(out, "prefix_pre_pry.png"))

    p = Page(860)
    p.title("Спрощення в групах приголосних")
    p.para("У групах -ждн-, -здн-, -стл-, -стн- випадає д або т:")
    p.bullet("тиждень — тижневий;")
    p.bullet("щастя — щасливий;")
    p.bullet("честь — чесний, область — обласний.")
    p.rule()
    p.para("Не спрощуємо: кістлявий, пестливий, хвастливий, зап'ястний, хворостняк, "
           "шістнадцять.")
    p.save(os.path.join(out, "simplification.png"))

    p = Page(860)
    p.title("Подвоєння приголосних")
    p.para("Подвоюємо:")
    p.bullet("в іменниках середнього роду перед -я: знання, життя, бездоріжжя;")
    p.bullet("коли корінь на н і суфікс -н-: осінь — осінній.")
    p.rule()
    p.para("Не подвоюємо:")
    p.bullet("у суфіксах -ан-, -ян-, -ин-: олов'яний;")
    p.bullet("у слові священик.")
    p.save(os.path.join(out, "doubling.png"))


def hints():
    out = os.path.join(ROOT, "Sprites", "Quiz")
    size = (720, 420)

    p = Page(size[0])
    p.title("Як відповідати")
    p.para("1. Прочитай завдання.")
    p.para("2. Перетягни слово з нижнього ряду в клітинку.")
    p.para("3. Щоб забрати слово назад, торкнися клітинки.")
    p.para("4. Натисни «Відповідь».")
    p.para("Стеж за часом угорі екрана!", colour=TITLE)
    p.save(os.path.join(out, "hint_answer.png"), size[1])

    p = Page(size[0])
    p.title("Наголос")
    p.para("Вимов слово вголос: наголошений склад звучить довше й сильніше.")
    p.para("У завданні наголос позначено знаком над голосним: вимо́га.")
    p.para("Торкнися підкресленого тексту в підказці, щоб прочитати історію-запам'ятовувалку.",
           colour=TITLE)
    p.save(os.path.join(out, "hint_stress.png"), size[1])

    p = Page(size[0])
    p.title("Правопис")
    p.para("Апостроф: п'ять, м'ясо, бур'ян.")
    p.para("Пре- означає «дуже»: прекрасний.")
    p.para("Спрощення: чесний, щасливий.")
    p.para("Подвоєння: знання, осінній.")
    p.save(os.path.join(out, "hint_spelling.png"), size[1])

    p = Page(760)
    p.title("Історія: наголос на першому складі")
    p.para("О́лень і його по́друга знайшли в лісі ка́мінь і старе ко́лесо. Ви́падок? Ні, за́гадка! "
           "Уважний по́гляд, міцна ще́лепа — і вони не забули подя́кувати лісові.", size=30)
    p.para("дя́кувати — теж на першому складі.", colour=TITLE)
    p.save(os.path.join(out, "stress_story_21.png"))

    p = Page(760)
    p.title("Історія: наголос на останньому складі")
    p.para("Вітчи́м і дочка́ гортають катало́г. Автор під псевдоні́мом пише про предме́т: "
           "кропива́ росте за кіломе́тр від річки, біля якої пересохло русло́. "
           "Вітчи́м одягає фарту́х і йде по неї.", size=30)
    p.save(os.path.join(out, "stress_story_20.png"))

    p = Page(760)
    p.title("Історія: наголос усередині слова")
    p.para("У понеді́лок одина́дцять учнів із гурто́житку мали завда́ння: чита́ння книжки до "
           "сере́дини. Така вимо́га! Але нена́висті до книжок ні в кого не було.", size=30)
    p.save(os.path.join(out, "stress_story_22.png"))


if __name__ == "__main__":
    rules()
    hints()
