"""Every talk line of the story, in the four languages: (key, Chs, Cht, En, Jp).

Keys are "#Story_<chapter>_<level>_<letter>" for a level's story and
"#NoStory_<chapter>_<level>" for its companion. Lines are short, one
thought each, so they fit the talk strip on a phone. The outline of the
arc is content/Resources/Story/OUTLINE.md.
"""

LINES = [
    # Chapter 1, Nascent: she wakes in the rooms and learns they listen.
    ("#Story_1_1_a", "……这是哪里？", "……這是哪裡？", "...Where am I?", "……ここは、どこ？"),
    ("#Story_1_1_b", "好安静。", "好安靜。", "It's so quiet.", "すごく静か。"),
    ("#Story_1_1_c", "我记得一首歌。只记得调子。", "我記得一首歌。只記得調子。", "I remember a song. Only the tune.",
     "歌をおぼえてる。メロディだけ。"),
    ("#Story_1_1_d", "外面有什么东西。", "外面有什麼東西。", "Something is out there.", "外に、なにかいる。"),
    ("#Story_1_1_e", "它在听。我得安静点。", "牠在聽。我得安靜點。", "It's listening. I should be quiet.",
     "聞いてるんだ。静かにしなきゃ。"),
    ("#NoStory_1_1", "脚步放轻。它们在听。", "腳步放輕。牠們在聽。", "Walk softly. They listen.",
     "そっと歩こう。あれは聞いている。"),
    ("#Story_1_2_a", "每个房间都比上一个更安静。", "每個房間都比上一個更安靜。", "Every room is quieter than the last.",
     "部屋を抜けるたび、静かになっていく。"),
    ("#Story_1_2_b", "以前有人住在这里吗？", "以前有人住在這裡嗎？", "Did someone live here once?",
     "ここに、だれか住んでいたのかな。"),
    ("#Story_1_2_c", "它睡着了。别吵醒它。", "牠睡著了。別吵醒牠。", "It's asleep. Don't wake it.",
     "眠ってる。起こさないように。"),
    ("#Story_1_6_a", "门的那边，有水的声音。", "門的那邊，有水的聲音。", "Beyond this door, I can hear water.",
     "扉のむこうから、水の音がする。"),
    # Chapter 2, Exploring: water, bright boxes, traces of other children.
    ("#Story_2_1_a", "是水。踩上去，它会唱歌。", "是水。踩上去，它會唱歌。", "Water. It sings when I step in it.",
     "水だ。踏むと、歌うみたい。"),
    ("#Story_2_1_b", "食音者也听得见。", "食音者也聽得見。", "The eaters hear it too.", "音喰いにも、聞こえてる。"),
    ("#Story_2_1_c", "躲在发光的箱子里，它们就看不见我。", "躲在發光的箱子裡，牠們就看不見我。",
     "Inside the bright boxes, they can't see me.", "光る箱の中なら、見つからない。"),
    ("#Story_2_3_a", "一双小鞋子。和我差不多大。", "一雙小鞋子。和我差不多大。", "Small shoes. Someone my size.",
     "小さな靴。わたしと同じくらい。"),
    ("#Story_2_5_a", "墙上有一幅画。", "牆上有一幅畫。", "A drawing on the wall.", "壁に、絵がある。"),
    ("#Story_2_5_b", "一个女孩，还有一扇门。门后是太阳。", "一個女孩，還有一扇門。門後是太陽。",
     "A girl, and a door with the sun behind it.", "女の子と、扉。そのむこうに、お日さま。"),
    # Chapter 3, Another: a girl who came before her; her eyes still see.
    ("#Story_3_1_a", "这里躺着一个女孩。", "這裡躺著一個女孩。", "There's a girl lying here.", "女の子が、倒れてる。"),
    ("#Story_3_1_b", "她一动不动。可身体还是暖的。", "她一動也不動。可身體還是暖的。",
     "She doesn't move. But she's still warm.", "動かない。でも、まだあたたかい。"),
    ("#Story_3_1_c", "闭上眼睛，我就能用她的眼睛看。", "閉上眼睛，我就能用她的眼睛看。",
     "If I close my eyes, I can see through hers.", "目を閉じると、あの子の目で見える。"),
    ("#Story_3_4_a", "她比我先来。她走到了这里。", "她比我先來。她走到了這裡。", "She came before me. She got this far.",
     "わたしより先に来た子。ここまで来たんだ。"),
    ("#Story_3_6_a", "这条路我会记住。替我们两个记住。", "這條路我會記住。替我們兩個記住。",
     "I'll remember the way. For both of us.", "道はおぼえておくね。ふたりの分まで。"),
    # Chapter 4, Lament: long shadows, and her own tune sung back to her.
    ("#Story_4_1_a", "这里的影子好长。", "這裡的影子好長。", "The shadows are long here.", "ここは、影が長い。"),
    ("#Story_4_1_b", "有人在唱歌。不对，是有什么在唱。", "有人在唱歌。不對，是有什麼在唱。",
     "Someone is singing. No. Something.", "だれかが歌ってる。ちがう、なにかが。"),
    ("#Story_4_3_a", "那是我的调子。是谁教给它们的？", "那是我的調子。是誰教給牠們的？",
     "That's my tune. Who taught it to them?", "わたしの歌だ。だれが教えたの？"),
    ("#Story_4_6_a", "它们以前也是孩子。", "牠們以前也是孩子。", "They were children once.", "あれも、もとは子どもだった。"),
    ("#Story_4_6_b", "为了不再害怕，它们把声音交了出去。", "為了不再害怕，牠們把聲音交了出去。",
     "They gave their voices away, so they wouldn't be afraid.", "こわくないように、声を手放したんだ。"),
    # Chapter 5, They: the eaters gather; at the end they take her.
    ("#Story_5_1_a", "它们越来越多了。", "牠們越來越多了。", "There are so many of them now.", "どんどん増えていく。"),
    ("#Story_5_6_a", "它们知道我在这里。", "牠們知道我在這裡。", "They know I'm here.", "わたしがいること、知ってる。"),
    ("#Story_5_6_b", "要是被抓住……我就哼歌。", "要是被抓住……我就哼歌。", "If they catch me... I'll hum.",
     "つかまったら……歌えばいい。"),
    # Chapter 6, End: hurt, at dawn, she gives the rooms their voices back.
    ("#Story_6_1_a", "它们的肚子里很黑，也很安静。", "牠們的肚子裡很黑，也很安靜。", "It was dark inside them. And quiet.",
     "あの中は暗くて、静かだった。"),
    ("#Story_6_1_b", "可我还能哼歌。", "可我還能哼歌。", "But I could still hum.", "でも、歌えた。"),
    ("#Story_6_1_c", "好痛。可我还在。", "好痛。可我還在。", "It hurts. But I'm still here.", "痛い。でも、まだここにいる。"),
    ("#Story_6_1_d", "听。", "聽。", "Listen.", "聞いて。"),
    ("#Story_6_1_e", "这就是你们交出去的东西。", "這就是你們交出去的東西。", "This is what you gave away.",
     "これが、きみたちが手放したもの。"),
    ("#Story_6_1_f", "现在还给你们。", "現在還給你們。", "You can have it back.", "返してあげる。"),
    ("#Story_6_1_g", "房间终于安静下来了。", "房間終於安靜下來了。", "The rooms are quiet now.", "部屋が、やっと静かになった。"),
    ("#Story_6_1_h", "不是空荡荡的。只是安静。", "不是空蕩蕩的。只是安靜。", "Not empty. Just quiet.",
     "からっぽじゃない。ただ、静かなだけ。"),
    ("#Story_6_1_i", "天亮了。", "天亮了。", "It's morning.", "朝だ。"),
    # Test levels only (tests/storymaker/content): the box stories.
    ("#Story_Test_Box", "这里有什么在看着我。", "這裡有什麼在看著我。", "Something here is watching me.",
     "ここで、なにかが見てる。"),
    ("#Story_Test_Next", "下一个房间在等我。", "下一個房間在等我。", "The next room is waiting.", "次の部屋が待ってる。"),
]

LANGUAGES = ("Chs", "Cht", "En", "Jp")
