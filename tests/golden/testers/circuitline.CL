* Date         <date>
* PCB NAME     board
* CUSTOMER     Korvel
* TESTED BY    e2e
* UP STEP      100
* DOWN STEP     50
* NO. POINTS   2
* NO. NETWORK  3
* LABEL FORMAT 2
*_
@X 10Y  5 p1 L10.000-5.000
 X 30Y 20 p3 L30.000-20.000
* end.
