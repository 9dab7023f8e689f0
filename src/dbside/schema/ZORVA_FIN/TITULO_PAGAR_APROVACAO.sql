-- Approval history of a payable title, or of a collection instruction of a receivable title
-- (SEQUENCIAL_INSTRUCAO_RECEBER). TIPO: V visa, A approval, R refusal.
CREATE TABLE ZORVA_FIN.TITULO_PAGAR_APROVACAO (
    SEQUENCIAL_TITULO_PAGAR  NUMBER(10) NOT NULL,
    SEQUENCIAL_INSTRUCAO_RECEBER  NUMBER(10),
    TIPO                     VARCHAR2(1),
    USUARIO                  VARCHAR2(30),
    DATA                     DATE
);
