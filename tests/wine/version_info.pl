# Prints a version resource (VS_VERSIONINFO, read from standard input) as
# lines NAME=VALUE: the fixed file and product versions, then each text.
# Usage: wrestool -x --raw --type=16 PROGRAM.exe | perl version_info.pl
use strict;
use warnings;
binmode STDIN;
binmode STDOUT, ":encoding(UTF-8)";
local $/;
my $d = <STDIN>;
sub align { return ($_[0] + 3) & ~3; }
sub node {
  my ($off) = @_;
  my ($len, $vlen, $type) = unpack("v3", substr($d, $off, 6));
  my $p = $off + 6;
  my $key = "";
  for (my $c; ($c = unpack("v", substr($d, $p, 2))) != 0; $p += 2) { $key .= chr($c); }
  $p = align($p + 2);
  if ($type == 1 && $vlen) {
    # Counted with or without its terminating zero, as writers differ.
    my $text = "";
    for (my ($q, $c) = ($p, 0); $q < $off + $len && ($c = unpack("v", substr($d, $q, 2))) != 0; $q += 2) {
      $text .= chr($c);
    }
    print "$key=$text\n";
    $p += 2 * $vlen;
  } elsif ($key eq "VS_VERSION_INFO") {
    my (undef, undef, $fms, $fls, $pms, $pls) = unpack("V6", substr($d, $p, 24));
    printf "FixedFileVersion=%d.%d.%d.%d\n", $fms >> 16, $fms & 0xffff, $fls >> 16, $fls & 0xffff;
    printf "FixedProductVersion=%d.%d.%d.%d\n", $pms >> 16, $pms & 0xffff, $pls >> 16, $pls & 0xffff;
    $p += $vlen;
  } else {
    $p += $vlen;
  }
  for ($p = align($p); $p < $off + $len; $p = align($p)) { $p += node($p); }
  return $len;
}
node(0);
