-- A title sent to the credit bureau (PEFIN) and the boleto printed for it: the PDF, its typeable
-- line, the eight message lines and the payment place.
CREATE TABLE ZORVA_FIN.serasa_pefin_item (
    ID_SERASA_PEFIN_ITEM       NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER  NUMBER(10),
    BOLETO_IMPRESSO            BLOB,
    NOME_ARQUIVO               VARCHAR2(200),
    LINHA_DIGITAVEL            VARCHAR2(60),
    LINHA_INSTRUCAO_1          VARCHAR2(70),
    LINHA_INSTRUCAO_2          VARCHAR2(70),
    LINHA_INSTRUCAO_3          VARCHAR2(70),
    LINHA_INSTRUCAO_4          VARCHAR2(70),
    LINHA_INSTRUCAO_5          VARCHAR2(70),
    LINHA_INSTRUCAO_6          VARCHAR2(70),
    LINHA_INSTRUCAO_7          VARCHAR2(70),
    LINHA_INSTRUCAO_8          VARCHAR2(70),
    LOCAL_PAGAMENTO            VARCHAR2(70)
);
