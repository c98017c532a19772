"""The scenes of Plivane's levels, in play order.

Each level has an English name, a background number and 2 to 4 layers, played in order.
A layer is a block of lines, one sticker a line:

    GLYPH SIZE PLACE [flags]

GLYPH  an emoji, or '#name' for one of our own shapes (shapes.py); '#name/H' gives a
       ground band of height H (in its 2000-wide drawing: '#meadow/900' is 20 x 9 units)
SIZE   the sticker's longer side in world units (100 px each)
PLACE  @x,y          its centre (the picture spans x -10..10, y -10.5..10.5, y up)
       ZONE[:X]      somewhere free in a band: sky, top, upper, mid, low, ground, bottom,
                     all; X narrows it: L, R, C, LL, RR
       box=x0,x1,y0,y1
       on=TAG        inside the sticker tagged TAG (a table top, a pond, a sea band)
       top=TAG       standing on the top edge of the sticker tagged TAG
       ledge=TAG:F   standing on a ledge of TAG at fraction F of its height (from its foot)
flags  tag=NAME      name this sticker for on= / top=
       n=K           K copies (alternately mirrored)
       flip          mirrored
       back          a ground or furniture piece that others may sit on
       gap=G         clear room wanted around it (default 0.25)
       x=A,B / x=A   keep the centre's x between A and B (or at A)

Large elements come first, small details and creatures last. Sizes: 1.2 to 3 for most
stickers, bigger for buildings, trees and ground pieces.
"""

LEVELS = [
    # 1: the tutorial: six big stickers in two layers.
    dict(name="Sunny Farm", bg=1, layers=[
        """
        #meadow 20 @0,-7.4 back tag=m
        🏡 6 top=m x=-4.8
        🌳 6.2 top=m x=5
        """,
        """
        🐄 3.8 on=m x=-5,-3
        🐖 3.2 on=m x=3,5
        ☀️ 3.4 @0,7.4
        """,
    ]),
    # 2
    dict(name="Fruit Picnic", bg=1, layers=[
        """
        #meadow 20 @0,-7.4 back tag=m
        #blanket 11 @1.2,-7.9 back tag=b
        🌳 6.4 top=m x=-6.3
        """,
        """
        🧺 2.8 top=m x=5,8
        🍉 2.3 on=b
        🍎 1.7 on=b
        🥪 2 on=b
        🦋 1.9 upper:R
        """,
    ]),
    # 3
    dict(name="Beach Day", bg=2, layers=[
        """
        #sea 20 @0,-3.2 back tag=sea
        #sand 20 @0,-7.7 back tag=s
        🌴 5.8 top=s x=-7
        ☀️ 3.2 sky:R
        """,
        """
        ⛱️ 3.8 on=s x=3,7
        ⛵ 3 on=sea x=-2,3
        🐬 2.4 on=sea x=5,8
        🦀 1.8 on=s
        🐚 1.5 on=s
        🪣 1.8 on=s
        """,
    ]),
    # 4
    dict(name="Pond Friends", bg=1, layers=[
        """
        #meadow 20 @0,-7.4 back tag=m
        #pond 10 @3.5,-7.6 back tag=p
        🌳 6.2 top=m x=-6.4 tag=tree
        ☁️ 3.2 sky:R
        ☀️ 2.8 sky:L
        """,
        """
        🦆 2.4 on=p
        🪷 1.8 on=p
        🐸 1.9 on=p
        🐢 2.2 on=m x=-8.5,-2.5
        🐇 2.3 on=m x=-8.5,-2.5
        🦋 1.8 upper:R
        🐞 1.3 box=-9,-4,-1.5,3.5
        """,
    ]),
    # 5
    dict(name="Kitchen Morning", bg=4, layers=[
        """
        #counter 20 @0,-7.8 back tag=c
        #window 6.2 @-4.5,4.8
        #shelf 7 @5,2.4 back tag=sh
        """,
        """
        🫖 2.5 top=c
        🍳 2.5 top=c
        🍞 2.3 top=c
        🕗 2.3 box=2,10,5,10.5
        🪴 2 top=sh
        """,
        """
        🥛 1.9 top=c
        ☕ 1.8 top=c
        🥐 1.9 top=c
        🍯 1.6 top=sh
        🫙 1.6 top=sh
        🍓 1.4 top=c
        """,
    ]),
    # 6
    dict(name="Under the Sea", bg=2, layers=[
        """
        #seabed 20 @0,-8.4 back tag=sb
        🪸 3.8 top=sb x=-6.5
        🪸 3.2 top=sb x=6.5 flip
        🪨 2.4 top=sb x=1.5
        """,
        """
        🐙 3.2 mid:L
        🦈 4.4 top
        🐠 2.4 upper:R
        🐟 2.2 mid:R
        🐡 2.2 upper:L
        🐢 2.8 mid
        """,
        """
        🦀 1.7 on=sb
        🐚 1.5 on=sb
        🦞 1.9 on=sb
        🦐 1.6 mid
        🪼 2 upper
        🫧 1.4 all
        """,
    ]),
    # 7
    dict(name="Flower Garden", bg=1, layers=[
        """
        #meadow 20 @0,-7.4 back tag=m
        #fence 9 top=m x=-4.6 tag=fence
        🌳 6 top=m x=6.6 tag=tree
        ☀️ 3 sky:L
        """,
        """
        🌻 3.2 on=m
        🌷 2.2 on=m n=2
        🌹 2.2 on=m
        🌼 1.9 on=m
        🌺 2 on=m
        """,
        """
        🐦 1.8 top=fence
        🐝 1.4 upper
        🦋 1.9 upper
        🐛 1.6 on=m
        🐌 1.6 on=m
        🪺 1.8 on=tree
        """,
    ]),
    # 8
    dict(name="City Street", bg=1, layers=[
        """
        #road 20 @0,-8.85 back tag=r
        🏢 6.2 top=r x=-6.8
        🏬 5.4 top=r x=0
        🏨 6 top=r x=6.8
        """,
        """
        🚌 3.8 on=r x=-7,-3
        🚕 2.9 on=r x=-1,2
        🚗 2.7 on=r x=4,8
        ☀️ 2.8 top:C
        ☁️ 2.8 top n=2
        """,
        """
        ✈️ 2.6 top
        🕊️ 1.7 upper
        🎈 1.7 upper n=2
        🚁 2.4 top
        🚲 1.8 on=r
        🚓 2.6 on=r
        🐦 1.5 upper
        """,
    ]),
    # 9
    dict(name="Outer Space", bg=3, layers=[
        """
        🌍 5.6 @-5,4.6
        🪐 5.4 @4.8,-5
        🌙 3.4 @6.4,7.6
        ☄️ 3.8 @-5.4,-6.4
        """,
        """
        🚀 3.6 all
        🛸 3.2 all
        🛰️ 3 all
        👩‍🚀 3 all
        👽 2.4 all
        """,
        """
        ⭐ 1.4 all n=4
        🌟 1.6 all n=2
        ✨ 1.5 all n=2
        💫 1.6 all
        🔭 2.2 all
        """,
    ]),
    # 10
    dict(name="Winter Village", bg=5, layers=[
        """
        #snow/800 20 @0,-6.5 back tag=sn
        🏔️ 10 @0,3.2 back
        🏠 4.6 top=sn x=2.8
        ⛪ 5.2 top=sn x=-6.8
        🌲 4.2 top=sn x=-2.2
        🌲 4.6 top=sn x=7.6 flip
        """,
        """
        ⛄ 3.2 on=sn
        🛷 2.4 on=sn
        🌨️ 2.8 top:LL
        ☁️ 2.6 top:RR
        ❄️ 1.4 upper n=2
        """,
        """
        🐧 2 on=sn
        🦌 2.8 on=sn
        🐻‍❄️ 2.6 on=sn
        🦊 2.1 on=sn
        ⛸️ 1.7 on=sn
        ⛷️ 2.6 upper
        🧣 1.6 on=sn
        🧤 1.5 on=sn
        🐦 1.5 upper
        """,
    ]),
    # 11
    dict(name="Circus Show", bg=6, layers=[
        """
        #ring 15 @0,-7.9 back tag=ring
        🎪 9.4 @0,2.6
        """,
        """
        🐘 3.4 on=ring x=-5,-3
        🦁 2.8 on=ring
        🦭 2.6 on=ring
        🐩 2.4 on=ring
        🎠 3.4 mid:LL
        🎡 3.6 mid:RR
        """,
        """
        🤡 2.6 low:LL
        🤹 2.8 low:RR
        🎈 1.7 upper:LL n=2
        🎈 1.7 upper:RR
        🍿 2 ground:LL
        🥁 2.2 ground:RR
        🎩 1.8 top:C
        ⭐ 1.3 top n=3
        🎉 1.9 sky:RR
        🐒 2 sky:LL
        """,
    ]),
    # 12
    dict(name="Deep Forest", bg=7, layers=[
        """
        #forestfloor/800 20 @0,-6.5 back tag=f
        🌲 6.4 top=f x=-7
        🌳 6 top=f x=0.4 tag=oak
        🌲 5.8 top=f x=7.2 flip
        ☀️ 2.8 top:C
        """,
        """
        🦌 3.2 on=f
        🐻 2.8 on=f
        🦊 2.4 on=f
        🪵 2.6 on=f
        🍄 1.7 on=f n=2
        🦔 2 on=f
        """,
        """
        🦉 1.9 on=oak
        🐿️ 1.9 on=f
        🐦 1.6 upper
        🦋 1.6 upper
        🍂 1.4 upper n=2
        🌰 1.3 on=f
        🐇 1.9 on=f
        🍃 1.4 upper
        🦡 2.2 on=f
        """,
    ]),
    # 13
    dict(name="Classroom", bg=4, layers=[
        """
        #blackboard 10.5 @-2.6,5.8
        #table 9.5 @-4.6,-8 back tag=desk
        #shelf 6.4 @6.4,0.4 back tag=s1
        #shelf 6.4 @6.4,-4.6 back tag=s2
        🕗 2.4 @7.6,8.4
        """,
        """
        🌐 2.8 top=desk
        📚 2.2 top=s1
        🪴 2 top=s2
        🎒 2.6 box=0.5,4,-10.5,-5
        🔬 2.4 top=desk
        🧮 2.3 top=s2
        """,
        """
        🍎 1.4 top=desk
        ✏️ 1.8 top=desk
        📏 1.8 box=-9.5,5,-4.5,1
        🖍️ 1.7 box=-9.5,5,-4.5,1
        📐 1.8 box=-9.5,5,-4.5,1
        📕 1.5 top=s1
        🧪 1.6 top=s1
        ✂️ 1.6 box=-9.5,5,-4.5,1
        🎨 2 box=-9.5,5,-4.5,1
        📎 1.3 box=-9.5,5,-4.5,1
        🔔 1.6 box=7,10,3,7
        🖌️ 1.7 box=-9.5,5,-4.5,1
        """,
    ]),
    # 14
    dict(name="Birthday Party", bg=6, layers=[
        """
        #table 13 @0,-6.3 back tag=t
        🎂 3.4 top=t x=0
        🪅 3.4 @0,7.4
        🎊 2.8 @-6.6,8
        🎏 3.2 @6.6,8
        """,
        """
        🎁 2.4 ground:LL
        🎁 2 ground:RR flip
        🎈 2.2 mid:LL n=2
        🎈 2.2 mid:RR n=2
        🧁 1.6 top=t n=2
        🍰 1.9 top=t
        🥤 1.8 top=t
        """,
        """
        🎉 2 upper:C
        🥳 2.2 upper:C
        🧸 2.4 bottom:C
        🍭 1.7 all
        🍬 1.4 all
        🎀 1.6 all
        🎶 1.6 upper
        🪄 1.6 all
        🍕 1.8 all
        """,
    ]),
    # 15
    dict(name="Camping Night", bg=3, layers=[
        """
        #forestfloor/800 20 @0,-6.5 back tag=f
        ⛺ 5.4 top=f x=-2
        🌲 5.4 top=f x=-8 tag=pine
        🌲 6.2 top=f x=7.6 flip
        🌕 3.2 top:C
        """,
        """
        🔥 2.4 on=f x=1,5
        🪵 2.4 on=f
        🎒 2.2 on=f
        🔦 1.9 on=f
        🎸 2.6 on=f
        🦝 2.2 on=f
        🦉 1.8 on=pine
        """,
        """
        ⭐ 1.3 upper n=5
        🦇 1.8 upper n=2
        🍄 1.5 on=f
        🦗 1.4 on=f
        🐸 1.6 on=f
        🍫 1.5 on=f
        🧭 1.5 on=f
        🦊 2 on=f
        """,
    ]),
    # 16
    dict(name="Jungle Trail", bg=7, layers=[
        """
        #forestfloor/800 20 @0,-6.5 back tag=f
        🌴 6.4 top=f x=-7.2 tag=p1
        🌳 5.4 top=f x=0.2
        🌴 6 top=f x=7.2 flip tag=p2
        """,
        """
        🐯 2.8 on=f
        🦍 3 on=f
        🐊 3.4 on=f
        🐍 2.3 on=f
        🦥 2.2 upper
        🐒 2.2 upper
        🦜 2.2 upper
        🐘 3.6 on=f
        """,
        """
        🦋 1.5 upper n=2
        🐸 1.6 on=f
        🦎 1.7 on=f
        🌺 1.6 on=f
        🍌 1.6 on=p1
        🥥 1.5 on=p2
        🌿 1.8 on=f
        🐜 1.2 on=f
        🍍 1.7 on=f
        🕷️ 1.4 upper
        🐆 2.6 on=f
        🦚 2.8 upper
        🐞 1.2 on=f
        """,
    ]),
    # 17
    dict(name="Up in the Sky", bg=1, layers=[
        """
        🌈 9 @0,3.6
        #cloudbank 8 @-5.6,-7.8 back tag=c1
        #cloudbank 7 @5.8,-8.8 back flip tag=c2
        ☀️ 3.4 @7.4,8.6
        """,
        """
        ✈️ 3.2 all
        🛩️ 2.8 all
        🚁 2.8 all
        🪂 2.6 all
        🪁 2.6 all
        🎈 1.9 all n=3
        🚀 2.6 all
        """,
        """
        🕊️ 1.8 all
        🦅 2.4 all
        🐦 1.6 all n=2
        ☁️ 2.2 all n=3
        🌤️ 2.4 all
        🦋 1.5 all
        🐝 1.3 all
        🦆 1.8 on=c1
        🐑 2 on=c2
        🌙 1.8 all
        🪽 1.8 all
        """,
    ]),
    # 18
    dict(name="Dinosaur Valley", bg=8, layers=[
        """
        #dune/1000 20 @0,-5.5 back tag=d
        🌋 7.4 top=d x=4.4
        🌴 5.6 top=d x=-7.6 tag=palm
        🌴 4.6 top=d x=-2.6 flip
        """,
        """
        🦕 4.6 on=d x=2,7
        🦖 4 on=d x=-6,-3
        🐊 2.8 on=d
        🐢 2.2 on=d
        🪨 2 on=d
        🌿 1.9 on=d n=2
        🪺 1.9 on=d
        """,
        """
        🥚 1.3 on=d n=3
        🦴 1.7 on=d
        🦎 1.6 on=d
        🐌 1.3 on=d
        🍃 1.4 upper n=2
        ☄️ 2.8 top:LL
        ☁️ 2.4 upper:L
        🦟 1.2 upper
        🐉 2.8 upper:C
        🌞 2.4 box=-10,10,8.5,10.5
        🦤 2 on=d
        🦕 2.6 on=d flip
        🌿 1.6 upper:L
        """,
    ]),
    # 19
    dict(name="Concert Night", bg=3, layers=[
        """
        #stage 20 @0,-8.7 back tag=st
        #curtain 11.5 @-7.6,4.1 back
        #curtain 11.5 @7.6,4.1 back flip
        🎹 3.6 top=st x=-5
        🥁 3.2 top=st x=5
        """,
        """
        🎸 3 top=st
        🎷 2.6 top=st
        🎻 2.6 top=st
        🎤 2 top=st
        🎺 2.4 box=-5,5,-2,6
        🪕 2.6 box=-5,5,-2,6
        🪗 2.4 box=-5,5,-2,6
        💡 1.8 box=-5,5,6,10.5
        """,
        """
        🎵 1.5 mid n=4
        🎶 1.7 mid n=2
        ⭐ 1.3 all n=3
        🎼 2.2 box=-5,5,-2,6
        🪘 2.2 box=-5,5,-2,6
        🎙️ 2 box=-5,5,-2,6
        🪇 1.8 box=-5,5,-2,6
        🌟 1.6 box=-5,5,6,10.5
        🎧 1.8 box=-5,5,-2,6
        🪩 2 box=-5,5,6,10.5
        """,
    ]),
    # 20
    dict(name="Spooky Night", bg=3, layers=[
        """
        #forestfloor/800 20 @0,-6.5 back tag=f
        🏚️ 6.6 top=f x=-4.4
        🌕 3.4 @6.6,8
        """,
        """
        🪦 2.2 on=f n=2
        🎃 2.2 on=f n=2
        🕸️ 2.4 upper
        🌳 4.4 top=f x=6.6
        """,
        """
        👻 2.4 upper n=2
        🦇 1.8 upper n=3
        🐈‍⬛ 2.2 on=f
        🦉 1.8 upper
        🧙 2.6 upper
        🕷️ 1.4 all
        """,
        """
        🍬 1.4 on=f n=2
        🍭 1.6 on=f
        🔮 1.7 on=f
        🕯️ 1.6 on=f
        🧹 2.2 upper
        ⭐ 1.3 upper n=3
        🌙 1.8 upper
        🍫 1.4 on=f
        🍄 1.5 on=f
        """,
    ]),
    # 21
    dict(name="Railway Station", bg=1, layers=[
        """
        #platform/560 20 @0,-7.7 back tag=pl
        #tracks 20 @0,-3.9 back tag=tr
        🏔️ 8.4 @-4.6,4.6 back
        🌳 4.4 @7,2
        """,
        """
        🚃 3.8 ledge=tr:0.35 x=-6.6
        🚃 3.8 ledge=tr:0.35 x=-2.4
        🚂 4.2 ledge=tr:0.35 x=2.4
        🚉 3.4 on=pl x=7.6
        ☁️ 2.6 top n=2
        ☀️ 2.8 top:C
        """,
        """
        🧳 2 on=pl
        💺 2 on=pl
        🕒 2 box=-10,10,4,10.5
        🎫 1.6 on=pl
        🐕 2 on=pl
        🚏 2.6 on=pl
        🐦 1.5 upper n=2
        🎒 1.8 on=pl
        """,
        """
        🗺️ 1.8 on=pl
        ☕ 1.5 on=pl
        🥪 1.6 on=pl
        🚦 2.2 box=4,10,-2.4,4
        🌸 1.6 upper
        🕊️ 1.6 upper
        📰 1.6 on=pl
        🌼 1.4 box=-10,10,-2.8,-1
        🐈 1.8 on=pl
        🌷 1.4 box=-10,10,-2.8,-1
        """,
    ]),
    # 22
    dict(name="Sports Day", bg=1, layers=[
        """
        #field/900 20 @0,-6 back tag=fd
        🏟️ 7.4 @0,6.6
        🥅 3.6 on=fd x=-7.8
        🥅 3.6 on=fd x=7.8 flip
        """,
        """
        🏃 2.6 on=fd
        ⛹️ 2.6 on=fd
        🤸 2.6 upper
        🚴 2.8 on=fd
        🏆 2.6 upper:LL
        🥇 2 upper:RR
        🚩 2 upper
        """,
        """
        ⚽ 1.4 on=fd
        🏀 1.5 upper
        🏈 1.5 upper
        ⚾ 1.3 on=fd
        🎾 1.3 on=fd
        🏐 1.4 on=fd
        🏓 1.6 upper
        🏸 1.6 upper
        🥎 1.3 on=fd
        """,
        """
        👟 1.7 on=fd
        🎽 1.8 upper
        🥏 1.5 upper
        🛹 2 on=fd
        🏅 1.7 upper
        🎯 1.7 upper
        🛼 1.7 on=fd
        ⛳ 2 on=fd
        🥤 1.4 on=fd
        🏏 1.8 on=fd
        🏋️ 2.4 on=fd
        """,
    ]),
    # 23
    dict(name="Sweet Bakery", bg=4, layers=[
        """
        #counter 20 @0,-7.8 back tag=c
        #shelf 8.4 @-5,6.4 back tag=s1
        #shelf 8.4 @5,6.4 back tag=s2
        #shelf 8.4 @-5,2.1 back tag=s3
        #shelf 8.4 @5,2.1 back tag=s4
        #shelf 8.4 @-5,-2.2 back tag=s5
        #shelf 8.4 @5,-2.2 back tag=s6
        """,
        """
        🎂 3 top=c
        🥖 2.8 top=c
        🍞 2.2 top=c
        🥧 2.2 top=c
        🕗 1.8 @0,9.6
        🧁 1.7 top=s1
        🍩 1.6 top=s2
        🥐 1.8 top=s3
        """,
        """
        🍪 1.5 top=s1
        🥯 1.5 top=s2
        🥨 1.7 top=s3
        🍰 1.7 top=s4
        🧇 1.6 top=s4
        🍮 1.5 top=s5
        🥞 1.8 top=c
        🍫 1.5 top=s6
        🫖 1.8 top=s5
        """,
        """
        🍓 1.3 top=s4
        🍒 1.3 top=s5
        🍬 1.3 top=s1
        🍭 1.5 top=s2
        🍯 1.5 top=s3
        🥛 1.5 top=s6
        🥚 1.2 top=s6
        ☕ 1.5 top=c
        🎈 1.5 box=-10,-1.5,8.5,10.5
        """,
    ]),
    # 24
    dict(name="Desert Oasis", bg=8, layers=[
        """
        #dune/1000 20 @0,-5.5 back tag=d
        #pond 8 @3.6,-8.4 back tag=p
        🌴 5.8 top=d x=-7.6 tag=palm1
        🌴 5.2 top=d x=7.8 flip tag=palm2
        ☀️ 3.2 @5.6,8.4
        ⛰️ 5.4 top=d x=-1.2
        """,
        """
        🐫 3.4 on=d x=-4,0
        🐪 3 on=d
        🌵 2.6 on=d n=2
        🌵 2.2 on=d
        🦩 2.2 on=p
        """,
        """
        🦂 1.5 on=d
        🦎 1.6 on=d
        🐍 1.8 on=d
        🦅 2.2 upper:LL
        🥥 1.4 on=palm1
        🥥 1.4 on=palm2
        🏺 1.8 on=d
        ⛺ 2.6 top=d x=3.4
        🐢 1.6 on=d
        """,
        """
        ☁️ 2.4 top:RR
        ☁️ 2.2 top:LL
        🐦 1.5 upper n=2
        🐸 1.4 on=p
        🪷 1.4 on=p
        🍉 1.5 on=d
        🧭 1.4 on=d
        🦗 1.3 on=d
        💎 1.3 on=d
        🌼 1.3 on=d
        🦋 1.4 upper
        """,
    ]),
    # 25
    dict(name="Pirate Cove", bg=2, layers=[
        """
        #sea/1000 20 @0,-5.5 back tag=sea
        #sand/1000 11 @-4.5,-7.75 back tag=isl
        🏝️ 4.4 top=sea x=6.6
        ⛵ 5 top=sea x=0.4 tag=ship
        🌴 5 top=isl x=-7.8
        """,
        """
        🏴‍☠️ 2 top=ship
        🐳 3.4 on=sea
        🦈 3.2 on=sea
        🐙 2.6 on=sea
        🦜 2 on=isl
        ⚓ 2.2 on=isl
        🗺️ 2 on=isl
        🐬 2.4 on=sea
        """,
        """
        💰 1.8 on=isl
        🪙 1.3 on=isl n=2
        💎 1.3 on=isl
        🧭 1.5 on=isl
        🔭 1.7 on=isl
        🦀 1.4 on=isl
        🗝️ 1.4 on=isl
        """,
        """
        🪝 1.5 on=sea
        🐠 1.6 on=sea
        🐡 1.6 on=sea
        ☁️ 2.4 top:C
        🕊️ 1.6 upper
        🌊 2.2 on=sea
        🦭 2 on=sea
        ☀️ 2.8 top:LL
        🪸 1.8 on=sea
        🐟 1.5 on=sea
        🦑 2 on=sea
        🐢 2 on=sea
        🐦 1.4 upper
        """,
    ]),
    # 26
    dict(name="Fairy Castle", bg=6, layers=[
        """
        #meadow/900 20 @0,-6 back tag=m
        🏰 7.6 top=m x=0.4
        🌳 5.2 top=m x=-7.6
        🌳 4.6 top=m x=7.6 flip
        🌈 5.2 @-6.6,7.6
        """,
        """
        🦄 3 on=m
        🐉 3.6 upper:RR
        🐎 3 on=m
        🧚 2.4 upper
        🧙 2.6 on=m
        🦢 2.2 on=m
        🐸 1.8 on=m
        """,
        """
        👑 2 upper
        🪄 1.8 upper
        🛡️ 1.9 on=m
        🏹 2 on=m
        🍄 1.6 on=m
        🌹 1.6 on=m
        🕊️ 1.6 upper
        🧝 2.4 on=m
        🗝️ 1.5 upper
        """,
        """
        ✨ 1.4 upper n=2
        ⭐ 1.3 upper n=2
        🦋 1.5 upper
        🍎 1.4 on=m
        💍 1.4 on=m
        🪞 1.7 on=m
        🌷 1.5 on=m
        🐌 1.3 on=m
        💎 1.4 upper
        🏺 1.6 on=m
        ☁️ 2.4 top:RR
        🐇 1.8 on=m
        """,
    ]),
    # 27
    dict(name="Farmers Market", bg=1, layers=[
        """
        #meadow/1000 20 @0,-5.5 back tag=m
        #stall 7.6 top=m x=-5.6 back tag=s1
        #stall 7.6 top=m x=4.4 back tag=s2
        🌳 4.2 top=m x=8.2 back
        ☀️ 2.8 @0,8.8
        """,
        """
        🍎 1.5 ledge=s1:0.3
        🍊 1.5 ledge=s1:0.3
        🍋 1.5 ledge=s1:0.3
        🍌 1.8 ledge=s1:0.3
        🍇 1.7 ledge=s2:0.3
        🍓 1.4 ledge=s2:0.3
        🍉 1.9 ledge=s2:0.3
        🍍 1.9 ledge=s2:0.3
        🚚 3.8 on=m x=-7,-3
        """,
        """
        🥕 1.6 on=m
        🥦 1.6 on=m
        🍅 1.4 on=m
        🌽 1.8 on=m
        🥔 1.4 on=m
        🍆 1.6 on=m
        🧺 2.2 on=m
        🛒 2.4 on=m
        🥬 1.6 on=m
        🥒 1.6 on=m
        """,
        """
        🧀 1.6 on=m
        🥚 1.2 on=m
        🍯 1.5 on=m
        🌻 2 on=m
        💐 1.8 on=m
        🐕 2 on=m
        🐝 1.3 upper
        ☁️ 2.4 top n=2
        🐦 1.4 upper
        🫐 1.3 on=m
        🍑 1.4 on=m
        """,
    ]),
    # 28
    dict(name="Christmas Eve", bg=5, layers=[
        """
        #snow/900 20 @0,-6 back tag=sn
        🎄 7 top=sn x=0 tag=tree
        🏠 5 top=sn x=-6.6
        🌲 4.4 top=sn x=7.2 flip
        🌙 3 @7.2,8.6
        """,
        """
        🎁 2.2 on=sn n=4
        ⛄ 3 on=sn
        🦌 2.8 on=sn
        🛷 2.6 on=sn
        🎅 2.8 on=sn
        🔔 1.8 upper:RR
        """,
        """
        🌟 1.5 upper
        ❄️ 1.4 top n=4
        🧦 1.8 upper
        🕯️ 1.6 on=sn
        🍪 1.4 on=sn
        🥛 1.5 on=sn
        🐧 1.8 on=sn
        🧣 1.6 upper
        """,
        """
        🎀 1.4 upper
        🤶 2.4 on=sn
        🧤 1.4 on=sn
        🍬 1.3 on=sn
        🎶 1.5 upper
        🌟 1.4 upper
        ☃️ 2.2 on=sn
        🏂 2.2 upper
        ⛸️ 1.5 on=sn
        🦊 1.8 on=sn
        🐦 1.4 upper
        🦉 1.6 upper
        """,
    ]),
    # 29
    dict(name="Toy Room", bg=4, layers=[
        """
        #rug 13 @0,-7.8 back tag=rug
        #shelf 8 @-5.6,2.4 back tag=s1
        #shelf 8 @5.6,2.4 back tag=s2
        #shelf 8 @-5.6,-2.6 back tag=s3
        #window 4.6 @5.6,8.1
        """,
        """
        🧸 3 on=rug
        🤖 2.6 on=rug
        🚂 2.8 on=rug
        🪆 2 top=s1
        🎮 2 top=s2
        🧩 1.8 top=s3
        🚀 2.4 top=s2
        🪁 2.6 box=-10,0,5.5,10.5
        """,
        """
        🎲 1.4 top=s1
        🪀 1.6 top=s1
        🦖 2 top=s3
        🚗 2.2 on=rug
        🏀 1.6 box=0.5,10,-5,0.2
        ⚽ 1.6 box=0.5,10,-5,0.2
        🥁 2 box=0.5,10,-5,0.2
        🎨 2 box=0.5,10,-5,0.2
        🪃 1.6 box=0.5,10,-5,0.2
        🦆 1.5 on=rug
        🎈 1.6 box=-4,3,4,10.5
        """,
        """
        🖍️ 1.5 on=rug
        📚 1.9 top=s3
        🎹 2.4 box=0.5,10,-5,0.2
        🛹 2.2 box=-10,10,-10.5,-5.5
        🛴 2.2 box=-10,10,-10.5,-5.5
        🪅 2.2 box=-4,3,4,10.5
        🃏 1.4 top=s1
        ♟️ 1.4 top=s3
        🧱 1.5 on=rug
        🎯 1.7 box=-4,3,4,10.5
        🪄 1.5 box=0.5,10,-5,0.2
        🐴 1.8 box=-10,10,-10.5,-5.5
        🏎️ 2 box=-10,10,-10.5,-5.5
        🚁 2 box=-4,3,4,10.5
        """,
    ]),
    # 30
    dict(name="Safari Trip", bg=8, layers=[
        """
        #savanna/1000 20 @0,-5.5 back tag=sv
        #pond 8.6 @4.4,-8.6 back tag=p
        🏔️ 7.4 top=sv x=-2.4 back
        🌳 5.2 top=sv x=7.2 tag=tree
        ☀️ 3 @6.8,8.6
        """,
        """
        🦒 5.2 top=sv x=-7.8
        🐘 3.8 on=sv x=-4,0
        🦓 2.6 on=sv n=2
        🦏 2.8 on=sv
        🦛 2.8 on=p
        🦁 2.5 on=sv
        🚙 2.8 on=sv
        """,
        """
        🐆 2.2 on=sv
        🐃 2.5 on=sv
        🐊 2.6 on=p
        🦩 1.9 on=p
        🐒 1.9 on=tree
        🦅 2.2 upper
        🐗 2 on=sv
        🦜 1.8 upper
        🐘 2.2 on=sv flip
        ☁️ 2.4 top:C
        🪺 1.6 on=tree
        """,
        """
        🐍 1.6 on=tree
        🦎 1.4 on=sv
        🦂 1.3 on=sv
        🐜 1.2 on=sv
        🐢 1.4 on=sv
        📷 1.5 on=sv
        🐦 1.4 upper n=2
        ☁️ 2.2 top:LL
        🦗 1.2 on=sv
        🦋 1.4 upper n=2
        🌾 1.6 on=sv n=2
        🐝 1.2 upper
        """,
    ]),
    # 31
    dict(name="Autumn Harvest", bg=8, layers=[
        """
        #savanna/1000 20 @0,-5.5 back tag=sv
        🏡 6 top=sv x=-6.4
        🌳 5.6 top=sv x=6.8 tag=tree
        #fence 7 top=sv x=0.6 tag=fence
        """,
        """
        🚜 3.8 on=sv
        🐄 3 on=sv
        🎃 2.4 on=sv n=2
        🌾 2.4 on=sv
        🦃 2.4 on=sv
        🐓 2 on=sv
        🧺 2.2 on=sv
        🍂 1.4 upper n=2
        """,
        """
        🍁 1.5 upper n=3
        🍎 1.3 on=tree n=2
        🐿️ 1.8 top=fence
        🦔 1.8 on=sv
        🍄 1.4 on=sv
        🌽 1.7 on=sv
        🥕 1.5 on=sv
        🐑 2.2 on=sv
        🦆 1.8 on=sv
        """,
        """
        🌰 1.2 on=sv
        🍐 1.3 on=sv
        🍇 1.5 on=sv
        🥧 1.6 on=sv
        🪵 2 on=sv
        🐝 1.3 upper
        🦉 1.6 upper
        🐦 1.4 upper n=2
        ☁️ 2.4 top n=2
        🌻 2 on=sv
        🐈 1.8 on=sv
        🐕 2 on=sv
        """,
    ]),
    # 32
    dict(name="Fun Fair", bg=6, layers=[
        """
        #paving/900 20 @0,-6 back tag=pv
        🎡 7 @-5.6,6.3
        🎢 6.6 @5.2,6.3
        🎠 4.4 top=pv x=0.2
        """,
        """
        🎪 3.6 on=pv x=-8,-5
        🍦 2 on=pv
        🍿 2 on=pv
        🌭 2 on=pv
        🎈 1.8 upper n=4
        🎯 2 on=pv
        ☁️ 2.4 top:C
        """,
        """
        🧸 2 on=pv
        🤹 2.4 on=pv
        🤡 2.2 on=pv
        🍭 1.6 on=pv
        🥤 1.6 on=pv
        🎟️ 1.8 on=pv
        🏮 1.8 upper
        🎏 2.2 upper
        🧁 1.5 on=pv
        🎁 1.6 on=pv
        """,
        """
        🎉 1.8 upper
        🎊 1.8 upper
        🍬 1.3 on=pv
        🐶 1.8 on=pv
        🪅 2 upper
        ⭐ 1.3 upper n=2
        🎶 1.5 upper
        🍩 1.5 on=pv
        🍫 1.4 on=pv
        🪀 1.4 on=pv
        🧃 1.5 on=pv
        🍓 1.3 on=pv
        🍡 1.5 on=pv
        🥨 1.5 on=pv
        🧋 1.5 on=pv
        """,
    ]),
]
