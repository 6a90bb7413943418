# The module Kavrix as Ruby sees it: one module function per public routine, each with
# its fixed number of arguments, and nothing else; the deliverables load alike.
require_relative "test_helper"
require "rbconfig"

class RegistrationTest < KavrixTest
  ROOT = File.expand_path("../..", __dir__)

  # The module functions by their number of arguments.
  ARITIES = {
    0 => %w[ax2grf axgit axsers box2d box3d center chnatt chndot chndsh complx cross csrkey csrlin
           csrpt1 csrrec dash dashl dashm dbffin dbfini delglb doevnt dot dotl duplx dwgerr endgrf
           erase fitscls fitsimg flab3d getalf getang getbpp getclp getclr getdig getdsp getfil
           gethgt gethnm getlab getlen getlev getlin getmfl getor getpag getpat getplv getpos
           getran getres getrgb getscl getscm getscr getsp1 getsp2 getsym gettcl gettic gettyp
           getuni getver getvk getvlt getwid getwin gothic grffin gwggui helve helves helvet
           hwfont imgfin imgini intax kavalf kavfin kavini legclr lfttit mixalf mixleg newmix
           newpag noarln nobar nobgd nochek noclip nofill nograf nohide pagera pdfbuf pieexp
           rbfpng reawgt resatt revscr rgtlab rvynam sendbf sendmb sendok serif shdcha shlind
           shlsur simplx solid thrfin timopt title tprfin tprini tr3res trfres triplx wgfin winid
           world xaxgit xcross yaxgit ycross zbfers zbffin zbfini zbfres],
    1 => %w[angle axsbgd axstyp barbor barpos bartyp barwth basalf bmpfnt cgmpic cgmver chaang
           chacod chaspc chawth chnbar chncrv chnpie circsp clip3d closfl clpbor clpmod clrmod
           clswin color congap conlab csrtyp csruni dbfmod dwgmsg errdev errfil expzlb filclr
           filmod filtyp fitsflt fitshdu fitsopn fitsstr fitstyp fitsval fixspc frame frmbar
           frmclr frmess gapcrv getgrf getind getmix getshf getxid gmxalf grace grfimg gwgbox
           gwgbut gwgfil gwgflt gwgint gwglis gwgscl gwgsiz gwgtxt gwgxid height hname hsym3d
           hsymbl htitle hwscal imgfmt imgmod imgtpr inccrv incfil incmrk intcha intlen itmcnt
           jusbar kavenv labl3d legbgd legtit legtyp light linesp lintyp linwid lncap lnjoin lnmlt
           logtic mapbas maplev mapmod mapsph marker metafl mrkclr msgbox mshclr mshcrv neglog
           nlmess noline numfmt nxlegn nxposn nylegn nyposn nzposn opnwin pagfll pagmod pagorg
           penwid piebor piecbk pierot pietyp plyini polcrv posbar proj3d projct psfont psmode
           rbmp reset rgif rimage rpng rppm rtiff sclfac sclmod scrmod selwin setbas setclr setcsr
           setexp setfce setfil setpag setvlt shdfac shdmap shdpat shldel shlres spcbar surmsh
           suropt survis swgdrw swgfoc swghlp swgmod swgpop swgstp swgtit swgwth symrot tellfl texmod
           thkc3d thkcrv thrini titjus titpos tprval trfdat trmlen ttfont txtbgd txtjus unit units
           upstr urnepl utfint vang3d vecclr vkxbar vkybar vkytit vscl3d vup3d wgdraw wgini wgok
           wgquit wgsep widbar wimage winapp winfnt winico winjus winkey winmod wintit wintyp
           wtiff x11mod xinvrs xposn yinvrs yposn zbfmod zbfscl zlgang zlgsiz],
    2 => %w[autres axends axslen axsorg axspos axsscl bargrp barmod baropt bufmod clrcyc colran
           colray conclr conmod connpt csrmod csrpos digits dwgbut dwgtxt errmod eushft expimg
           fcha filopt flen gapsiz getico getrco gifmod grdpol grid gridmp gwgatt hidwin hpgmod
           hwmode hworig hwpage imgsiz intutf itmcat itmstr labclr labdig labdis labels labjus
           labpos labtyp ldimg legend legpos legsel legtbl legval licmod linclr lincyc linmod litmod
           mapfil maplab mapopt mappol mapref matopt myline namdis name namjus nlnumb nxpixl
           nypixl origin page pagwin patcyc pdfmod pdfmrk pielab pieopt pieval pievec plyfin
           pngmod polmod pos2pt posifl psmeta pt2pos qplbar qplpie readfl rlconn rlstrt rpixel
           scale setcbk setmix setres setxid shdmod shield shlvis skipfl splmod stmmod stmopt
           stmval strtpt surclr swapi4 swgbox swgbut swgcb2 swgcb3 swgcbk swgfil swgfnt swgint
           swgiop swgjus swglis swgmix swgmrg swgoff swgopt swgpos swgscl swgsiz swgspc swgtxt
           swgtyp swgval symfil texopt texval ticks ticlen ticmod ticpos tiforg titlin tprmod
           trfscl trfshf trifll txture vclp3d vecopt vltfil wgapp wgbas wglab wgpbut wgpop wgtxt
           wincbk winopt winsiz wmfmod x11fnt x2dpos xdraw xmove y2dpos zlgclr zlgpos zscale],
    3 => %w[abs3pt areaf autres3d ax3len axclrs axis3d barclr basdat bmpmod cgmbgd circle conn3d
           csrmov csrpol csrpts curve curvmp dwgfil dwglis filsiz grid3d gwgtbf gwgtbi gwgtbs
           hsvrgb incdat indrgb intrgb itmncat labmod legini leglin legopt litopt mdfmat messag
           mylab nwkday openfl pieclr pos3pt qplclr qplot qplsca qplsur rel3pt rgbhsv rlarea
           rlcirc rlmess rlsymb rot3d rpxrow setres3d setrgb setscl shlcir shlpol sortr1 strt3d
           swgatt swgflt swgray symbol tifmod tr3rot tr3scl tr3shf trfrel trfrot tria3d wgbox
           wgbut wgcmd wgdlis wglis wgstxt wgtbl wpixel writfl x3dabs x3dpos x3drel y3dabs y3dpos
           y3drel z3dpos],
    4 => %w[addlab bars clpwin concrv conmat crvqdr curv3d curve3 curvx3 curvy3 ellips filbox
           filwin gaxpar grafr gridim gridre gwgtbl histog imgbox imgclp line linfit matop3 mypat
           myvlt number numode paghdr piegrf qplcon qplcrv rectan rlell rline rlnumb rlrec rpixls
           setgrf setind shdafr shdasi shdaus shdeur shdnor shdsou shdusa shlrec smxalf sortr2
           sursze swgbgd swgclr swgfgd swgwin symb3d tifwin tr3axs trfco1 triflc vfoc3d view3d
           voklogo wgappb wgfil wgltxt wgpbar wgpopb window wpxrow zbftri],
    5 => %w[bitsi2 bitsi4 crvmat curv4d errbar grafp litop3 litpos mysymb pie plat3d point polar
           qplscl recfll rlpie rlpoin rlrnd rlvec rlwind rndrec shlell shlpie shlrct spline surfce
           surfun surmat surshd swgtbi swgtbs trfco2 trfmat vector vtx3d wgicon wgpicon windbr
           wpixls],
    6 => %w[bezier circ3p contur contur2 crvt3d fbars field getlit legpat licpts quad3d shdcrv
           sphe3d surshc swgtbf swgtbl trfco3 vecfld vtxc3d wgscl zbflin],
    7 => %w[arcell conshd conshd2 conshd3d cyli3d disk3d mapimg pyra3d rlarc rlsec sector surfcp
           triang vecmat vectr3 xaxmap yaxmap],
    8 => %w[bars3d cone3d crvtri field3d getmat graf grafmp polclp suriso surtri vecf3d vtxn3d],
    9 => %w[contri grfini pike3d stream tube3d xaxis xaxlg yaxis yaxlg],
    10 => %w[confll torus3d vecmat3d zaxis zaxlg],
    11 => %w[conpts stmpts],
    12 => %w[graf3 graf3d isopts stmtri],
    13 => %w[stream3d],
    14 => %w[tripts],
  }.freeze

  def declared_routines
    File.read(File.join(ROOT, "include/kavrix.h")).scan(/^KAVRIX_API\b.*?\b(\w+)\s*\(/).flatten
  end

  def unbound_routines
    File.read(File.join(ROOT, "src/ruby/module_functions.tbl"))[/^unbound:(.*)$/, 1].split
  end

  def generator_report
    path = ENV["KAVRIX_RUBY_REPORT"]
    path && File.exist?(path) ? "\n" + File.read(path) : ""
  end

  # Over the stand-in library every row of the table is registered.
  def test_every_public_routine_has_its_module_function
    if ENV["KAVRIX_MOCK"]
      assert_equal 792, Kavrix.singleton_methods(false).size, generator_report
      return
    end
    missing = (declared_routines - unbound_routines).reject { |name| Kavrix.respond_to?(name) }
    missing << "yaxgit" if declared_routines.include?("ycross") && !Kavrix.respond_to?(:yaxgit)
    assert_empty missing, "public routines without a module function" + generator_report
  end

  def test_module_functions_take_their_listed_number_of_arguments
    listed = ARITIES.flat_map { |arity, names| names.map { |n| [n, arity] } }.to_h
    assert_equal 792, listed.size
    wrong = Kavrix.singleton_methods(false).map(&:to_s).sort.filter_map do |name|
      arity = Kavrix.method(name).arity
      "#{name}: #{arity} instead of #{listed[name].inspect}" if listed[name] != arity
    end
    assert_empty wrong
  end

  def test_module_holds_only_module_functions
    assert_empty Kavrix.constants
    assert_equal Kavrix.singleton_methods(false).sort, Kavrix.private_instance_methods(false).sort
    assert_empty Kavrix.public_instance_methods(false)
  end

  def test_wrong_number_of_arguments_raises_before_the_routine_runs
    x = [3.0, 1.0]
    assert_raises(ArgumentError) { Kavrix.sortr2(x, [0.0, 0.0], 2) }
    assert_equal [3.0, 1.0], x
    assert_raises(ArgumentError) { Kavrix.getver(1) }
  end

  def test_including_the_module_gives_the_names_without_the_module
    plotter = Class.new { include Kavrix; def version; getver; end }.new
    assert_in_delta 11.5, plotter.version
    assert_raises(NoMethodError) { plotter.getver }
  end

  # Each deliverable loads under its own name and as the default extension file.
  def test_deliverables_load_under_both_names
    ext_dir = $LOAD_PATH.find { |d| File.exist?(File.join(d, "kavrix.so")) }
    expected = Kavrix.singleton_methods(false).sort.join(" ")
    %w[kav_275 kav_193].each do |deliverable|
      source = File.join(ext_dir, "#{deliverable}.so")
      Dir.mkdir(deliverable)
      FileUtils.cp(source, File.join(deliverable, "kavrix.so"))
      [[ext_dir, deliverable], [File.expand_path(deliverable), "kavrix"]].each do |dir, feature|
        script = %(require "#{feature}"; puts Kavrix.singleton_methods(false).sort.join(" "))
        out = IO.popen([RbConfig.ruby, "-I", dir, "-e", script], &:read)
        assert $?.success?, "#{feature} from #{dir} did not load"
        assert_equal expected, out.chomp, "#{feature} from #{dir}"
      end
    end
  end
end
