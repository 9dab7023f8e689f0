-- Approval history of a payable title. TIPO: V visa, A approval, R refusal.
CREATE TABLE ZORVA_FIN.TITULO_PAGAR_APROVACAO (
    SEQUENCIAL_TITULO_PAGAR  NUMBER(10) NOT NULL,
    TIPO                     VARCHAR2(1),
    USUARIO                  VARCHAR2(30),
    DATA                     DATE
);
